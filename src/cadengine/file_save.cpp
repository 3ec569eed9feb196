#include "cadengine/file_save.h"

#include "base/erro.h"
#include "base/substituicao_arquivo.h"

#include <filesystem>

namespace vendrix::cadengine {

void SaveDrawingFile(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    try {
        SubstituiArquivo(path, bytes, Sincronia::Disco);
    } catch (const ErroExecucao&) {
        std::string why = "Não foi possível gravar o desenho em " + path + ".";
        if (existed) why += " O arquivo existente não foi alterado.";
        throw ErroExecucao(NumeroErro::ErroDisco, why);
    }
}

} // namespace vendrix::cadengine
