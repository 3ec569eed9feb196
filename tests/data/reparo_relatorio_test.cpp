// A start-up killed once both renames of its repair stood, before its box was shown: the rebuilt file
// carries the repair's report, and the next start-up shows it once, in the repair's own box.
#include "data/banco_dados.h"
#include "data/decisao_reparo.h"
#include "dbengine/database.h"
#include "support/falha_sistema.h"
#include "support/programa_temporario.h"
#include "../dbengine/processo_limitado.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

using namespace vendrix;
namespace fs = std::filesystem;

TEST(ReparoRelatorio, AReportNoStartUpShowedIsShownOnceInTheRepairsBox) {
    teste::ProgramaTemporario p("reparo_relatorio");
    FechaBancoDados(p.ctx);
    db::Database::Open(p.arquivo)->Execute("INSERT INTO Calculos (Nome, Obra, Vao) VALUES ('c', 'o', 20)");
    // The root of Calculos zeroed: its rows cannot be recovered.
    long raiz = 0, pagina = 0;
    {
        auto banco = db::Database::Open(p.arquivo);
        auto r = banco->OpenSnapshot("SELECT rootpage FROM sqlite_master WHERE name = 'Calculos'");
        raiz = r->Long("rootpage");
        pagina = banco->OpenSnapshot("PRAGMA page_size")->Long("page_size");
    }
    {
        std::fstream f(p.arquivo, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp((raiz - 1) * pagina);
        const std::string zeros(static_cast<std::size_t>(pagina), '\0');
        f.write(zeros.data(), pagina);
    }
    // A start-up killed once both renames stand, as the rebuilt file in place is made sure of: nothing told.
    const auto fim = teste::EmProcessoLimitado(
        [&]() -> std::string {
            teste::AoDescarregar([&](const std::string& descarregado) {
                if (fs::path(descarregado).filename() == "Dezavaza.mdb" && fs::exists(p.arquivo + ".bak")) ::raise(SIGKILL);
            });
            TestaBancoDados(p.ctx, p.arquivo);
            return "not killed";
        },
        512, 120);
    ASSERT_EQ(fim.sinal, SIGKILL) << fim.palavras;
    ASSERT_TRUE(fs::exists(p.arquivo + ".bak"));
    ASSERT_FALSE(fs::exists(p.arquivo + ".reparo"));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "the next start-up" : "the one after");
        p.dialogos.Mostradas.clear();
        ASSERT_TRUE(AbreBancoDados(p.ctx));
        FechaBancoDados(p.ctx);
        bool contado = false;
        for (const auto& m : p.dialogos.Mostradas) {
            if (m.Titulo != TituloReparo) continue;
            contado = true;
            EXPECT_NE(m.Texto.find(p.arquivo + ".bak"), std::string::npos) << m.Texto;
            // The figures travel with the report: the table's one row is lost.
            EXPECT_NE(m.Texto.find("Não foi possível recuperar todos os dados:\r- falta o cálculo 1: \"c\" (obra \"o\")."),
                      std::string::npos)
                << m.Texto;
        }
        EXPECT_EQ(contado, vez == 0);
    }
}
