// The whole calculation with the design run and the bar layout, on every fixture calculation (each
// beam model V001, V002, V003 and each structure type): the design files are complete and agree with
// each other.
#include "engine/detalhamento.h"
#include "engine/detalhamento_barras.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/verifica_entrada.h"
#include "engine/registros_projeto.h"
#include "engine/registros_resultado.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

class CalculoCompletoTest : public ::testing::TestWithParam<std::string> {};

// Extra bars a station needs beyond the two corner bars, as the layout counts them.
int BarrasNecessarias(double area) {
    const double extra = area - 2 * 0.785; // Ferro1 10 mm
    return extra <= 0 ? 0 : ArredondarBarras(extra / 1.227); // Ferro2 12.5 mm
}

} // namespace

TEST_P(CalculoCompletoTest, ArquivosDoProjetoCompletosECoerentes) {
    ProgramaFixture p("completo");
    const auto cat = PreencheCatalogo(p);
    TornaCorrente(p, cat.Calculos.at(GetParam()));
    p.dialogos.RespostaPadrao = RespostaSim; // go on past an excessive deflection
    auto& ctx = p.ctx;
    ASSERT_TRUE(ExecutaCalculo(ctx, EtapasDoProjeto()));
    for (const auto& m : p.dialogos.Mostradas) EXPECT_EQ(m.Titulo, "Deformação Excessiva") << m.Texto;
    if (EhVerdadeiro(ctx.ErroCalculo)) {
        // Only the checks may fail this calculation.
        EXPECT_EQ(ctx.CodigoErro, 2);
    } else {
        EXPECT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    }
    EXPECT_EQ(ctx.TabPadrao->Long("UltimoCalculo"), cat.Calculos.at(GetParam()));

    const auto calculo = LeArquivo<RegistroCalculo>(p.Arquivo(ArquivoCalculo));
    const auto esforcos = LeArquivo<RegistroEsforcos>(p.Arquivo(ArquivoEsforcos));
    ASSERT_EQ(calculo.size(), 39u);
    ASSERT_EQ(esforcos.size(), 39u);
    for (int k = 0; k < 39; ++k) {
        for (int peca = 0; peca < 2; ++peca) {
            SCOPED_TRACE(testing::Message() << "estacao " << k << " peca " << peca);
            const auto& r = peca == 0 ? calculo[k].Pilar : calculo[k].Viga;
            const double momento = peca == 0 ? esforcos[k].MomentoPilar : esforcos[k].MomentoViga;
            EXPECT_EQ(r.TipoSecao, 1);
            EXPECT_GT(r.AreaConcreto, 0);
            EXPECT_NEAR(r.AreaConcreto, r.H * r.B1, 1e-9);
            EXPECT_NE(std::string("OABCDE").find(r.Zona), std::string::npos);
            EXPECT_GE(r.As1, r.As1Necessario);
            EXPECT_GE(r.As2, r.As2Necessario);
            EXPECT_GE(r.As1, r.AsMinimo);
            EXPECT_GT(r.AsMinimo, 0);
            EXPECT_GT(r.EspacamentoEstribos, 0);
            if (std::fabs(r.LinhaNeutra) < 1e30 && r.LinhaNeutra != 0) {
                EXPECT_EQ(r.LinhaNeutra < 0, momento < 0);
            }
        }
    }

    // The runs of bars cover what every station needs, but for the runs dropped near the knee.
    const auto armadura = LeArquivo<RegistroArmadura>(p.Arquivo(ArquivoArmadura));
    ASSERT_EQ(std::filesystem::file_size(p.Arquivo(ArquivoArmadura)), armadura.size() * 30);
    const auto& c = ctx.CalculoAtual;
    const double lp = (c.PeDireito + c.Engastamento) * 100;
    const double lv = c.Vao * 50 / std::cos(GrausParaRadianos(c.Inclinacao));
    const double misula = ProjecaoMisula(ctx, c.CodigoViga).value_or(0);
    const int nv = ArredondarEstacoes(misula / 4 / (lv / 38)), np = ArredondarEstacoes(misula / 4 / (lp / 38));
    int ordemAnterior = 0;
    for (const auto& a : armadura) {
        const int ordem = a.Peca * 2 + (a.Face == FaceInferior ? 0 : 1);
        EXPECT_GE(ordem, ordemAnterior);
        ordemAnterior = ordem;
        EXPECT_GE(a.Linha, 2);
        EXPECT_GE(a.Qde, 1);
        EXPECT_LE(a.Comeco, a.Fim);
        if (a.Peca == PecaPilar) {
            EXPECT_GE(a.Comeco, -lp);
            EXPECT_LE(a.Fim, 0);
        } else {
            EXPECT_GE(a.Comeco, 0);
            EXPECT_LE(a.Fim, lv + 1e-9);
        }
    }
    int necessidades = 0;
    for (std::int16_t peca : {PecaPilar, PecaViga}) {
        for (std::int16_t face : {FaceInferior, FaceSuperior}) {
            for (int k = 0; k < 39; ++k) {
                if (face == FaceSuperior && ((peca == PecaPilar && k >= 38 - np) || (peca == PecaViga && k <= nv)))
                    continue;
                const auto& r = peca == PecaPilar ? calculo[k].Pilar : calculo[k].Viga;
                const int n = BarrasNecessarias(face == FaceInferior ? r.As1 : r.As2);
                necessidades += n;
                const double x = peca == PecaPilar ? -c.PeDireito * 100 + k * c.PeDireito * 100 / 38 : k * lv / 38;
                double cobertas = 0;
                for (const auto& a : armadura)
                    if (a.Peca == peca && a.Face == face && a.Comeco <= x + 1e-9 && x <= a.Fim + 1e-9) cobertas += a.Qde;
                EXPECT_GE(cobertas, n) << "peca " << peca << " face " << face << " estacao " << k;
            }
        }
    }
    EXPECT_GT(necessidades, 0) << "the fixture should need some extra bars";
}

INSTANTIATE_TEST_SUITE_P(CadaEstruturaEModeloDeViga, CalculoCompletoTest,
                         ::testing::Values("0", "0R", "1", "1R", "2", "3"),
                         [](const auto& info) { return "Calculo" + (info.param.back() == 'R' ? info.param.substr(0, 1) + "Rotulado" : info.param); });

namespace {

// A calculation the calculation screen would not save, altered in memory after loading: the run
// refuses it with the screen's message before the analysis, and no result passes for valid.
void EsperaRecusaAntesDaAnalise(const char* nome, const std::function<void(CalculoAtualDados&)>& altera,
                                const std::string& mensagem) {
    ProgramaFixture p(nome);
    const auto cat = PreencheCatalogo(p);
    TornaCorrente(p, cat.Calculos.at("2"));
    auto& ctx = p.ctx;
    altera(ctx.CalculoAtual);
    try {
        ExecutaCalculo(ctx, EtapasDoProjeto());
        ADD_FAILURE() << "the run went on";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, ErroEntradaInvalida);
        EXPECT_EQ(e.Descricao, "Cálculo recusado: " + mensagem + ". Corrija o cálculo e calcule de novo.");
    }
    EXPECT_EQ(ctx.CalculoEfetuado, Falso);
    EXPECT_FALSE(ctx.TabPadrao->Bool("CalculoEfetuado"));
    EXPECT_FALSE(std::filesystem::exists(p.Arquivo(ArquivoCalculo)));
    EXPECT_FALSE(std::filesystem::exists(p.Arquivo(ArquivoArmadura)));
}

} // namespace

// A stirrup gauge the screen could not have chosen is refused before the analysis instead of failing
// the design half way.
TEST(CalculoCompleto, FalhaDoDimensionamentoNaoPassaPorSucesso) {
    EsperaRecusaAntesDaAnalise("falha_projeto", [](auto& c) { c.Estribo = 7; }, // not in the catalogue
                               "Escolha uma bitola para estribo (campo Estribo)");
}

// A column longer than its form-work is refused with the screen's message.
TEST(CalculoCompleto, FormaMenorQueAPecaGuardaOCodigoUm) {
    EsperaRecusaAntesDaAnalise("forma_menor", [](auto& c) { c.PeDireito = 9; }, // the column form-work is 8 m long
                               "Esta fôrma de pilar tem compr. total de 8,00 metros! Tem que descontar o "
                               "engastamento do pilar ainda. (campo PeDireito)");
}
