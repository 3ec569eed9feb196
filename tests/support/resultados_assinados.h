// Result files written into a data folder and signed as a run signs them, with the record that tells
// of exactly those files: what a test hands to the commit that vouches, in place of a run.
#pragma once

#include "data/arquivos_resultado.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vendrix::teste {

// Each file of `conteudos` written into `pastaDados` (with its trailing '/') with those bytes, or
// removed for nothing, then all of them signed; the record names them for `codigoCalculo`.
inline ResultadosSincronizados ResultadosAssinados(const std::string& pastaDados, std::int32_t codigoCalculo,
                                                   const std::map<std::string, std::optional<std::string>>& conteudos) {
    std::vector<std::string> caminhos;
    for (const auto& [nome, bytes] : conteudos) {
        const std::string caminho = pastaDados + nome;
        if (bytes) std::ofstream(caminho, std::ios::binary | std::ios::trunc) << *bytes;
        else std::filesystem::remove(caminho);
        caminhos.push_back(caminho);
    }
    ResultadosSincronizados r{{codigoCalculo, {}}, ArquivosAssinados(caminhos)};
    for (const auto& caminho : caminhos)
        r.Gravados.Arquivos[std::filesystem::path(caminho).filename().string()] = r.Arquivos.Assinatura(caminho);
    return r;
}

} // namespace vendrix::teste
