// Whatever stops the result files being the current calculation's withdraws what vouched for them,
// also when its run had failed a check (the database then already said the calculation did not pass).
#include "data/arquivos_resultado.h"
#include "data/calculo_registro.h"
#include "data/programa.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "input/registros_calculo.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <functional>

namespace vendrix::teste {
namespace {

TEST(DescarteResultados, EveryChangeOfWhatTheFilesCameFromWithdrawsWhatVouchedForThem) {
    struct Caso {
        const char* nome;
        std::function<void(Programa&)> muda;
    };
    const Caso casos[] = {
        {"a run starts", [](Programa& ctx) { GravaCalculoEfetuado(ctx, false); }},
        {"the calculation stored again", [](Programa& ctx) { DadosGravar(ctx); }},
        {"another calculation shown", [](Programa& ctx) { DescartaResultados(ctx, ctx.CalculoAtual.CodigoCalculo); }},
        {"a form-work changed", [](Programa& ctx) { DescartaResultadosAtuais(ctx); }},
    };
    ProgramaFixture p("descarte");
    const auto cat = PreencheCatalogo(p);
    for (bool reprovado : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (reprovado ? ", after a failed check" : ""));
            TornaCorrente(p, cat.Calculos.at("0"));
            if (reprovado) p.ctx.CalculoAtual.GamaF = 1000;
            ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
            ASSERT_EQ(EhVerdadeiro(p.ctx.ErroCalculo), reprovado);
            ASSERT_TRUE(LeituraResultados(p.ctx).DoCalculoAtual());
            c.muda(p.ctx);
            EXPECT_FALSE(HaResultadosGravados(*p.ctx.BancoDados));
            EXPECT_EQ(LeituraResultados(p.ctx).Falta(ArquivoMomentos), MotivoSemResultados::CalculoInterrompido);
            EXPECT_FALSE(EhVerdadeiro(p.ctx.CalculoEfetuado));
        }
    }
}

} // namespace
} // namespace vendrix::teste
