// Where the database vouches for the result files, in databases of every age: a file made before the
// table opens as it is, a repair makes the table anew and empty without calling it a loss, and what
// is stored reads back as it was written.
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "data/esquema.h"
#include "dbengine/database.h"
#include "support/programa_temporario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vendrix::teste {
namespace {

namespace fs = std::filesystem;

ResultadosGravados Exemplo() {
    ResultadosGravados r;
    r.CodigoCalculo = 12;
    r.Arquivos["gal_mom.dad"] = AssinaturaArquivo{624, 0xCBF43926u};
    r.Arquivos["gal_calculo.dad"] = std::nullopt;
    return r;
}

TEST(ResultadosGravadosBanco, WhatIsStoredReadsBackAndIsWithdrawnWhole) {
    ProgramaTemporario t("gravados_banco");
    auto& banco = *t.ctx.BancoDados;
    EXPECT_FALSE(LeResultadosGravados(banco));
    EXPECT_FALSE(HaResultadosGravados(banco));
    GravaResultadosGravados(t.ctx, Exemplo(), ArquivosAssinados({}));
    EXPECT_EQ(LeResultadosGravados(banco), Exemplo());
    ResultadosGravados outro;
    outro.CodigoCalculo = 13;
    outro.Arquivos["gal_def.dad"] = AssinaturaArquivo{0, 0};
    GravaResultadosGravados(t.ctx, outro, ArquivosAssinados({}));
    EXPECT_EQ(LeResultadosGravados(banco), outro);
    RetiraResultadosGravados(banco);
    EXPECT_FALSE(LeResultadosGravados(banco));
    EXPECT_FALSE(HaResultadosGravados(banco));
}

// A database made before the table: it opens at start-up with no word and no repair; nothing is
// vouched for in it, and the first commit that vouches makes the table.
TEST(ResultadosGravadosBanco, ADatabaseMadeBeforeTheTableOpensAsItIs) {
    ProgramaTemporario t("gravados_antigo");
    t.ctx.BancoDados->Execute("DROP TABLE ResultadosCalculo");
    FechaBancoDados(t.ctx);
    t.dialogos.Mostradas.clear();
    ASSERT_TRUE(AbreBancoDados(t.ctx));
    EXPECT_TRUE(t.dialogos.Mostradas.empty());
    EXPECT_FALSE(fs::exists(t.arquivo + ".bak"));
    auto& banco = *t.ctx.BancoDados;
    EXPECT_FALSE(LeResultadosGravados(banco));
    RetiraResultadosGravados(banco); // nothing to withdraw, and no table made for it
    EXPECT_FALSE(banco.TableExists("ResultadosCalculo"));
    GravaResultadosGravados(t.ctx, Exemplo(), ArquivosAssinados({}));
    EXPECT_EQ(LeResultadosGravados(banco), Exemplo());
}

// A damaged file whose calculations cannot all be read: the repair says only that, and what
// vouched for the result files does not come over (the next run vouches again).
TEST(ResultadosGravadosBanco, ARepairMakesTheTableAnewWithoutCallingItALoss) {
    for (bool tabela : {true, false}) {
        SCOPED_TRACE(tabela ? "with the table" : "a file made before it");
        ProgramaTemporario t(tabela ? "gravados_reparo" : "gravados_reparo_antigo");
        FechaBancoDados(t.ctx);
        {
            // Written by a session that never closed in good order: the next start checks every page.
            auto b = db::Database::Open(t.arquivo);
            if (tabela)
                b->Execute("INSERT INTO ResultadosCalculo (CodigoCalculo, Arquivo, Tamanho, Soma) VALUES (12, "
                           "'gal_mom.dad', 624, 3421780262)");
            else b->Execute("DROP TABLE ResultadosCalculo");
            b->BeginTransaction();
            for (int i = 0; i < 300; ++i)
                b->Execute("INSERT INTO Calculos (Nome, Obra) VALUES (?, ?)",
                           {db::Value("c" + std::to_string(i)), db::Value(std::string(300, 'o'))});
            b->Commit();
        }
        {
            // The last pages, calculation rows, overwritten.
            const auto tamanho = fs::file_size(t.arquivo);
            std::fstream f(t.arquivo, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(tamanho - 4096 * 3));
            const std::string lixo(4096 * 2, '\x3C');
            f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
        }
        t.dialogos.Mostradas.clear();
        ASSERT_TRUE(AbreBancoDados(t.ctx));
        ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
        const std::string& texto = t.dialogos.Mostradas[0].Texto;
        EXPECT_NE(texto.find("recuperar todas as linhas das tabelas: Calculos."), std::string::npos) << texto;
        EXPECT_EQ(texto.find("ResultadosCalculo"), std::string::npos) << texto;
        EXPECT_TRUE(t.ctx.BancoDados->TableExists("ResultadosCalculo"));
        EXPECT_FALSE(LeResultadosGravados(*t.ctx.BancoDados));
    }
}

} // namespace
} // namespace vendrix::teste
