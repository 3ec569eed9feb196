// A folder whose files a later start finds changed in another order than the program left them: the
// folder copied with `cp -a` (a restore, a move to a new disk), which writes its files anew in the
// order it takes them, or one file merely touched. Either way the file named changed last of all:
// its entry's status-change time, which no program sets back, is the newest of the folder's.
#pragma once

#include "support/comando_externo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace vendrix::teste {

enum class Mudanca { PastaCopiadaComCpA, ArquivoTocado };

inline const char* NomeDa(Mudanca m) {
    return m == Mudanca::PastaCopiadaComCpA ? "the folder copied with cp -a, that file written last" : "that file touched";
}

// Whether the entry of `nome` in `pasta` changed after every other entry of the folder.
inline bool MudouPorUltimo(const std::filesystem::path& pasta, const std::string& nome) {
    auto mudanca = [](const std::filesystem::path& p) {
        struct stat st {};
        EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
        return st.st_ctim;
    };
    const auto alvo = mudanca(pasta / nome);
    for (const auto& e : std::filesystem::directory_iterator(pasta)) {
        if (e.path().filename() == nome) continue;
        const auto outro = mudanca(e.path());
        if (outro.tv_sec > alvo.tv_sec || (outro.tv_sec == alvo.tv_sec && outro.tv_nsec >= alvo.tv_nsec)) return false;
    }
    return true;
}

// Makes `nome` the last changed file of `pasta` by `m`: the folder copied whole, file by file with
// `cp -a`, `nome` last, the copy then standing in its place (renamed, which changes no file's
// entry); or `nome` touched where it lies. Repeated until the clock the system stamps entries with
// has moved past the others'.
inline void MudaPorUltimo(Mudanca m, const std::filesystem::path& pasta, const std::string& nome) {
    namespace fs = std::filesystem;
    if (m == Mudanca::ArquivoTocado) {
        do fs::last_write_time(pasta / nome, fs::file_time_type::clock::now());
        while (!MudouPorUltimo(pasta, nome));
        return;
    }
    const fs::path copia = pasta.string() + ".copia";
    fs::remove_all(copia);
    fs::create_directories(copia);
    auto copiaComCpA = [&](const fs::path& de) {
        std::string saida;
        EXPECT_EQ(ExecutaComando("cp -a " + Aspas(de.string()) + " " + Aspas(copia.string() + "/"), saida), 0) << saida;
    };
    for (const auto& e : fs::directory_iterator(pasta))
        if (e.path().filename() != nome) copiaComCpA(e.path());
    do copiaComCpA(pasta / nome);
    while (!MudouPorUltimo(copia, nome));
    fs::remove_all(pasta);
    fs::rename(copia, pasta);
}

} // namespace vendrix::teste
