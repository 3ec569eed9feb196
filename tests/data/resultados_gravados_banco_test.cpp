// Where the database vouches for the result files, in databases of every age: a file made before the
// table opens as it is, a repair makes the table anew and empty without calling it a loss, and what
// is stored reads back as it was written.
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "data/esquema.h"
#include "dbengine/database.h"
#include "support/programa_temporario.h"
#include "support/resultados_assinados.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vendrix::teste {
namespace {

namespace fs = std::filesystem;

// Calculation 12's results in the program's data folder, signed: a file of 624 bytes, and one the run
// did not write.
ResultadosSincronizados Exemplo(Programa& ctx) {
    return ResultadosAssinados(ctx.PastaDados(), 12,
                               {{"gal_mom.dad", std::string(624, 'm')}, {"gal_calculo.dad", std::nullopt}});
}

TEST(ResultadosGravadosBanco, WhatIsStoredReadsBackAndIsWithdrawnWhole) {
    ProgramaTemporario t("gravados_banco");
    auto& banco = *t.ctx.BancoDados;
    EXPECT_FALSE(LeResultadosGravados(banco));
    EXPECT_FALSE(HaResultadosGravados(banco));
    const auto exemplo = Exemplo(t.ctx);
    ASSERT_EQ(exemplo.Gravados.Arquivos.at("gal_mom.dad"),
              (AssinaturaArquivo{624, Crc32(std::string(624, 'm').data(), 624)}));
    ASSERT_EQ(exemplo.Gravados.Arquivos.at("gal_calculo.dad"), std::nullopt);
    GravaResultadosGravados(t.ctx, exemplo.Gravados, exemplo.Arquivos);
    EXPECT_EQ(LeResultadosGravados(banco), exemplo.Gravados);
    const auto outro = ResultadosAssinados(t.ctx.PastaDados(), 13, {{"gal_def.dad", std::string()}});
    ASSERT_EQ(outro.Gravados.Arquivos.at("gal_def.dad"), (AssinaturaArquivo{0, 0}));
    GravaResultadosGravados(t.ctx, outro.Gravados, outro.Arquivos);
    EXPECT_EQ(LeResultadosGravados(banco), outro.Gravados);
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
    const auto exemplo = Exemplo(t.ctx);
    GravaResultadosGravados(t.ctx, exemplo.Gravados, exemplo.Arquivos);
    EXPECT_EQ(LeResultadosGravados(banco), exemplo.Gravados);
}

// The record and the files signed for it tell of the same files, each with the signature summed and a
// file not there absent on both sides; otherwise nothing is vouched for, the first file that differs
// named, and what the database vouched for before stays.
TEST(ResultadosGravadosBanco, OnlyARecordOfExactlyTheFilesSignedIsVouchedFor) {
    ProgramaTemporario t("gravados_exatos");
    auto& banco = *t.ctx.BancoDados;
    const auto antes = Exemplo(t.ctx);
    GravaResultadosGravados(t.ctx, antes.Gravados, antes.Arquivos);
    const auto assinados = ResultadosAssinados(t.ctx.PastaDados(), 13, {{"gal_def.dad", std::string(40, 'd')}});
    const auto comEntrada = [&](const char* nome, std::optional<AssinaturaArquivo> assinatura) {
        ResultadosGravados r = assinados.Gravados;
        r.Arquivos[nome] = assinatura;
        return r;
    };
    const auto semEntrada = [&](const char* nome) {
        ResultadosGravados r = assinados.Gravados;
        r.Arquivos.erase(nome);
        return r;
    };
    struct Caso {
        const char* nome;
        ResultadosGravados registro;
        ArquivosAssinados conferir;
        const char* nomeado;
    };
    const Caso casos[] = {
        {"an entry with a signature no file signed backs", comEntrada("gal_mom.dad", AssinaturaArquivo{624, 1234}),
         assinados.Arquivos, "gal_mom.dad"},
        {"an entry of a file not there that was not signed", comEntrada("gal_calculo.dad", std::nullopt),
         assinados.Arquivos, "gal_calculo.dad"},
        {"no file signed at all", assinados.Gravados, ArquivosAssinados({}), "gal_def.dad"},
        {"a file signed the record leaves out", semEntrada("gal_def.dad"), assinados.Arquivos, "gal_def.dad"},
        {"a file signed the record says another sum of", comEntrada("gal_def.dad", AssinaturaArquivo{40, 1}),
         assinados.Arquivos, "gal_def.dad"},
        {"a file signed the record says is not there", comEntrada("gal_def.dad", std::nullopt), assinados.Arquivos,
         "gal_def.dad"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            GravaResultadosGravados(t.ctx, c.registro, c.conferir);
            ADD_FAILURE() << "vouched for";
        } catch (const ErroArquivoAlterado& e) {
            EXPECT_EQ(e.Numero, NumeroErro::ArquivoNaoEncontradoSo);
            EXPECT_EQ(e.Nome, c.nomeado);
            EXPECT_EQ(e.Descricao, std::string("o arquivo de resultado ") + c.nomeado + " não é mais o que foi gravado");
        }
        EXPECT_EQ(LeResultadosGravados(banco), antes.Gravados);
        EXPECT_TRUE(t.ctx.Calculo.ConferirAposGravar.empty());
    }
    // The same record with the files it tells of is vouched for.
    GravaResultadosGravados(t.ctx, assinados.Gravados, assinados.Arquivos);
    EXPECT_EQ(LeResultadosGravados(banco), assinados.Gravados);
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
        EXPECT_NE(texto.find("\rNão foi possível recuperar todos os dados:\r- "), std::string::npos) << texto;
        EXPECT_EQ(texto.find("ResultadosCalculo"), std::string::npos) << texto;
        EXPECT_TRUE(t.ctx.BancoDados->TableExists("ResultadosCalculo"));
        EXPECT_FALSE(LeResultadosGravados(*t.ctx.BancoDados));
    }
}

} // namespace
} // namespace vendrix::teste
