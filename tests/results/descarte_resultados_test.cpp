// Whatever stops the result files being the current calculation's withdraws what vouched for them,
// through one function in one transaction, also when its run had failed a check (the database then
// already said the calculation did not pass).
#include "base/erro.h"
#include "data/arquivos_resultado.h"
#include "data/calculo_registro.h"
#include "data/descarte_resultados.h"
#include "data/programa.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vendrix::teste {
namespace {

bool PadraoEfetuado(Programa& ctx) {
    return ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Bool("CalculoEfetuado");
}

long long UltimoCalculo(Programa& ctx) {
    return ctx.BancoDados->OpenSnapshot("SELECT UltimoCalculo FROM Padrao")->Long("UltimoCalculo");
}

TEST(DescarteResultados, EveryChangeOfWhatTheFilesCameFromWithdrawsWhatVouchedForThem) {
    ProgramaFixture p("descarte");
    const auto cat = PreencheCatalogo(p);
    const std::int32_t outro = cat.Calculos.at("1");
    // A catalogue gauge whose design fails.
    p.ctx.BancoDados->Execute("INSERT INTO Ferragem (Bitola, Area, Peso) VALUES (7, 0, 0)");
    p.ReabreTabelas();
    struct Caso {
        const char* nome;
        std::function<void(Programa&)> muda;
        std::optional<std::int32_t> ultimo; // what Padrao names afterwards, when not this calculation
    };
    const Caso casos[] = {
        {"a run starts, a form-work or a gauge stored", [](Programa& ctx) { DescartaResultados(ctx); }, {}},
        {"the calculation stored again", [](Programa& ctx) { DadosGravar(ctx); }, {}},
        {"another calculation shown", [&](Programa& ctx) { DescartaResultados(ctx, {.UltimoCalculo = outro}); }, outro},
        {"a design rerun that fails",
         [](Programa& ctx) {
             const auto esforcos = EsforcosParaRefazer(LeituraResultados(ctx));
             EXPECT_TRUE(esforcos);
             if (!esforcos) return;
             ctx.CalculoAtual.Estribo = 7;
             EXPECT_FALSE(RefazProjeto(ctx, *esforcos));
         },
         {}},
        {"the gauges given back, the folder this calculation's",
         [](Programa& ctx) { EXPECT_TRUE(DescartaResultados(ctx, {.SoDoCalculo = ctx.CalculoAtual.CodigoCalculo})); },
         {}},
    };
    for (bool reprovado : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (reprovado ? ", after a failed check" : ""));
            TornaCorrente(p, cat.Calculos.at("0"));
            if (reprovado) p.ctx.CalculoAtual.GamaF = 1000;
            ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
            ASSERT_EQ(EhVerdadeiro(p.ctx.ErroCalculo), reprovado);
            ASSERT_TRUE(LeituraResultados(p.ctx).DoCalculoAtual());
            ASSERT_EQ(PadraoEfetuado(p.ctx), !reprovado);
            c.muda(p.ctx);
            EXPECT_FALSE(HaResultadosGravados(*p.ctx.BancoDados));
            EXPECT_FALSE(PadraoEfetuado(p.ctx));
            EXPECT_EQ(UltimoCalculo(p.ctx), c.ultimo.value_or(p.ctx.CalculoAtual.CodigoCalculo));
            EXPECT_EQ(LeituraResultados(p.ctx).Falta(ArquivoMomentos),
                      c.ultimo ? MotivoSemResultados::OutroCalculo : MotivoSemResultados::CalculoInterrompido);
            EXPECT_FALSE(EhVerdadeiro(p.ctx.CalculoEfetuado));
        }
    }
}

// Withdrawn for the calculation on screen only: when the database names another calculation, which
// took the folder meanwhile, its results stay vouched for and Padrao stays as it is. And the
// withdrawal is one transaction with the caller's writes: one that fails withdraws nothing.
TEST(DescarteResultados, NothingIsWithdrawnFromAnotherCalculationNorHalfWay) {
    ProgramaFixture p("descarte_outro");
    const auto cat = PreencheCatalogo(p);
    const std::int32_t tela = cat.Calculos.at("1");
    struct Caso {
        const char* nome;
        std::function<bool(Programa&)> descarta;
    };
    const Caso casos[] = {
        {"another calculation's folder",
         [&](Programa& ctx) { return DescartaResultados(ctx, {.SoDoCalculo = tela}); }},
        {"a record of another calculation under this one's Padrao",
         [&](Programa& ctx) {
             ctx.BancoDados->Execute("UPDATE Padrao SET UltimoCalculo = ?", {static_cast<long long>(tela)});
             return DescartaResultados(ctx, {.SoDoCalculo = tela});
         }},
        {"the caller's write fails",
         [](Programa& ctx) {
             EXPECT_THROW(DescartaResultados(ctx, {.UltimoCalculo = 99,
                                                   .Grava = [] { throw ErroExecucao(3043, "disco cheio"); }}),
                          ErroExecucao);
             return false;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Another calculation ran last on the folder.
        TornaCorrente(p, cat.Calculos.at("0"));
        ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
        const auto gravados = LeResultadosGravados(*p.ctx.BancoDados);
        ASSERT_TRUE(gravados);
        const long long ultimo = UltimoCalculo(p.ctx);
        p.ctx.BancoDados->Execute("UPDATE Padrao SET UltimoCalculo = ?", {ultimo});
        EXPECT_FALSE(c.descarta(p.ctx));
        EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), gravados);
        EXPECT_TRUE(PadraoEfetuado(p.ctx));
        if (std::string(c.nome) != "a record of another calculation under this one's Padrao") {
            EXPECT_EQ(UltimoCalculo(p.ctx), ultimo);
        }
        // The calculation in memory is not calculated, whatever the folder holds.
        EXPECT_FALSE(EhVerdadeiro(p.ctx.CalculoEfetuado));
    }
}

} // namespace
} // namespace vendrix::teste
