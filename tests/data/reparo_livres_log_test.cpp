// A database with auto-vacuum whose header counts one free page it does not have: the start-up
// repairs it with every row whether the file is read through a write-ahead log or kept in the
// program's own journal, and keeps the file as it found it.
#include "data/banco_dados.h"
#include "data/esquema.h"
#include "dbengine/database.h"
#include "support/arquivos_pasta.h"
#include "support/linhas_tabela.h"
#include "support/outro_programa_sql.h"
#include "support/programa_temporario.h"
#include "support/raizes_trocadas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace vendrix;

TEST(ReparoDeLivres, AFreeCountOneOffIsRepairedWithEveryRowInLogModeAsInTheProgramsJournal) {
    for (const bool log : {false, true}) {
        SCOPED_TRACE(log ? "read through a log" : "the program's journal");
        teste::ProgramaTemporario p("reparo_livres_log");
        FechaBancoDados(p.ctx);
        p.dialogos.Mostradas.clear();
        teste::PreencheTabelas(*db::Database::Open(p.arquivo));
        teste::ExecutaComoOutroPrograma(p.arquivo, "PRAGMA auto_vacuum = FULL; VACUUM");
        std::map<std::string, std::string> esperadas;
        for (const auto& t : EsquemaBanco()) esperadas[t.Nome] = teste::Linhas(p.arquivo, t.Nome);
        if (log) teste::ExecutaComoOutroPrograma(p.arquivo, "SELECT 1", teste::Diario::EscritaAntecipada);
        std::string bytes = teste::ConteudoArquivo(p.arquivo);
        ASSERT_EQ(bytes[19], log ? 2 : 1);
        ASSERT_EQ(bytes.substr(32, 8), std::string(8, '\0')); // no free page, none counted
        bytes[39] = 1;
        std::ofstream(p.arquivo, std::ios::binary | std::ios::trunc) << bytes;

        EXPECT_EQ(TestaBancoDados(p.ctx, p.arquivo), 0);
        std::vector<std::string> titulos;
        for (const auto& m : p.dialogos.Mostradas) titulos.push_back(m.Titulo);
        ASSERT_EQ(titulos, std::vector<std::string>{TituloReparo});
        EXPECT_EQ(p.dialogos.Mostradas[0].Texto.find("Não foi possível recuperar"), std::string::npos)
            << p.dialogos.Mostradas[0].Texto;
        EXPECT_TRUE(teste::ConteudoArquivo(p.arquivo + ".bak") == bytes);
        for (const auto& [tabela, linhas] : esperadas) EXPECT_EQ(teste::Linhas(p.arquivo, tabela), linhas) << tabela;
    }
}
