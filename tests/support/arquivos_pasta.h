// What a folder holds, file by file, for the tests of steps that must leave it as it was: taken
// before the step, compared after it, and put back before the next case.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace vendrix::teste {

// Every file of the folder, by name, with its whole content.
inline std::map<std::string, std::string> ArquivosDaPasta(const std::filesystem::path& pasta) {
    std::map<std::string, std::string> arquivos;
    for (const auto& e : std::filesystem::directory_iterator(pasta)) {
        std::ifstream in(e.path(), std::ios::binary);
        arquivos[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return arquivos;
}

// Leaves in the folder those files alone, as they were.
inline void RestauraPasta(const std::filesystem::path& pasta, const std::map<std::string, std::string>& arquivos) {
    for (const auto& e : std::filesystem::directory_iterator(pasta)) std::filesystem::remove_all(e.path());
    for (const auto& [nome, conteudo] : arquivos) std::ofstream(pasta / nome, std::ios::binary) << conteudo;
}

} // namespace vendrix::teste
