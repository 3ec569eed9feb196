// What a file or a folder holds, file by file, for the tests of steps that must leave it as it was: taken
// before the step, compared after it, and put back before the next case.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace vendrix::teste {

// The whole content of one file, byte for byte; empty when it cannot be read.
inline std::string ConteudoArquivo(const std::filesystem::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file of the folder, by name, with its whole content.
inline std::map<std::string, std::string> ArquivosDaPasta(const std::filesystem::path& pasta) {
    std::map<std::string, std::string> arquivos;
    for (const auto& e : std::filesystem::directory_iterator(pasta))
        arquivos[e.path().filename().string()] = ConteudoArquivo(e.path());
    return arquivos;
}

// Leaves in the folder those files alone, as they were.
inline void RestauraPasta(const std::filesystem::path& pasta, const std::map<std::string, std::string>& arquivos) {
    for (const auto& e : std::filesystem::directory_iterator(pasta)) std::filesystem::remove_all(e.path());
    for (const auto& [nome, conteudo] : arquivos) std::ofstream(pasta / nome, std::ios::binary) << conteudo;
}

} // namespace vendrix::teste
