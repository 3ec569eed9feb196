// Two start-up repairs of one database, the second stopped between its renames: the folder a later
// start, or vendrix-calc, finds after a crash.
#pragma once

#include "data/banco_dados.h"
#include "support/outro_programa_sql.h"
#include "support/recusa_arquivos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace vendrix::teste {

inline constexpr const char* NomeEntreOsReparos = "entre os reparos";

// Repairs the database `arquivo` at a start-up (TestaBancoDados through `ctx`, a trigger of another
// program's in the file); stores a calculation named NomeEntreOsReparos; gives the file a trigger
// again and kills the second start-up's repair at the rename that puts its rebuilt copy in place.
// The first repair's original is left in "<arquivo>.bak", the second's in "<arquivo>.bak2", the
// second's whole rebuilt copy in "<arquivo>.reparo", nothing at `arquivo`; returns whether they
// stand so. The boxes the first repair showed stay in the context's dialogs.
inline bool DoisReparosOSegundoParado(ContextoBase& ctx, const std::string& arquivo) {
    namespace fs = std::filesystem;
    const char* const gatilho = "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END";
    ExecutaComoOutroPrograma(arquivo, gatilho);
    EXPECT_EQ(TestaBancoDados(ctx, arquivo), 0);
    db::Database::Open(arquivo)->Execute("INSERT INTO Calculos (Nome, Obra, Vao) VALUES (?, 'obra', 20)",
                                         {db::Value(std::string(NomeEntreOsReparos))});
    ExecutaComoOutroPrograma(arquivo, gatilho);
    const pid_t filho = ::fork();
    EXPECT_GE(filho, 0);
    if (filho < 0) return false;
    if (filho == 0) {
        RecusaArquivos morte({fs::path(arquivo).filename().string()}, RecusaArquivos::MataProcesso);
        TestaBancoDados(ctx, arquivo);
        std::_Exit(0);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    const bool parado = WIFSIGNALED(estado) && !fs::exists(arquivo) && fs::is_regular_file(arquivo + ".bak") &&
                        fs::is_regular_file(arquivo + ".bak2") && fs::is_regular_file(arquivo + ".reparo");
    EXPECT_TRUE(parado);
    return parado;
}

} // namespace vendrix::teste
