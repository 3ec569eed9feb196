// The bar layout of a whole calculation whose column needs a second layer of extra bars at its foot
// while the first layer ends near the knee: a long, flat, rigid shed on slender pieces. Every run
// the bar table and the reinforcement drawings read starts before it ends, and the column keeps the
// bar from station 16 up to the knee and the bar from the foot to station 7.
#include "engine/detalhamento.h"
#include "engine/detalhamento_barras.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_projeto.h"
#include "engine/registros_resultado.h"
#include "support/fixture_programa.h"
#include "support/resultado_da_pasta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

// A level-top column 900 cm long, 25 x 35 cm all along.
FormaFixture Pilar25x35() {
    FormaFixture f = FormaPilarP002();
    f.Nome = "Pilar 25x35";
    f.M[8] = 900 - f.M[7];
    f.Secoes = {SecaoRetangular(1, 35, 25), SecaoRetangular(2, 35, 25)};
    DispoeSegmentos(f);
    return f;
}

// A level V001 rafter reaching 15.2 m, 25 x 35 cm all along.
FormaFixture Viga25x35() {
    FormaFixture f = FormaVigaV001();
    f.Nome = "Viga V001 25x35";
    f.M[3] = 960;
    f.M[4] = 400;
    f.M[7] = 0;
    for (auto& secao : f.Secoes) secao = SecaoRetangular(secao.Numero, 35, 25);
    DispoeSegmentos(f);
    return f;
}

} // namespace

TEST(DetalhamentoGalpao, CamadaQueRecomecaNoPeNaoApagaBarras) {
    ProgramaFixture p("galpao");
    auto& banco = *p.ctx.BancoDados;
    const auto pilar = Pilar25x35(), viga = Viga25x35();
    InsereFormaFixture(banco, pilar);
    InsereFormaFixture(banco, viga);
    auto c = CalculoFixture(1, false, pilar.Nome, viga.Nome, "Galpão plano");
    c.Vao = 27.88;
    c.PeDireito = 7.65;
    c.Engastamento = 0.9;
    c.Inclinacao = 0;
    c.Fck = 30;
    c.OpcaoFck = Verdadeiro;
    c.Aco = "CA60A";
    c.GamaS = 1.1;
    c.GamaC = 1.4;
    c.Ferro1 = 8;
    c.Ferro2 = 12.5;
    c.Cobrimento = 2;
    c.Espacamento = 4.18;
    c.CargaNoDezavazAemAC = 302.93;
    c.CargaNoPorticoComAC = 487.68;
    // A strong wind on the roof alone.
    c.PressaoVento = 120;
    c.OpcaoParedes = Falso;
    c.CoefTa = 0.1;
    c.CoefTb = 1.2;
    const auto codigo = InsereCalculoFixture(banco, c);
    p.ReabreTabelas();
    TornaCorrente(p, codigo);
    p.dialogos.RespostaPadrao = RespostaSim; // go on past an excessive deflection
    ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));

    // What the bar table and the reinforcement drawings read.
    const auto registros = teste::LeResultadoDaPasta<RegistroArmadura>(p.ctx.PastaDados(), ArquivoArmadura);
    ASSERT_TRUE(registros.has_value());
    for (const auto& r : *registros) {
        SCOPED_TRACE(testing::Message() << "peca " << r.Peca << " face " << r.Face << " linha " << r.Linha);
        EXPECT_LE(r.Comeco, r.Fim);
    }

    // The column's extra bars of face 1: from station 16 up to the knee, and from the foot of the
    // piece up to station 7, with the anchorage of the 12.5 mm bars (53 cm).
    const auto m = LerMateriais(p.ctx);
    const double lb = ComprimentoAncoragem(12.5, m.Fck, m.Fyk, c.GamaC, c.GamaS);
    ASSERT_EQ(lb, 53);
    const double lp = 855, dp = lp / 38, c1 = 8.0 / 20 + 2;
    auto existe = [&](double comeco, double fim) {
        for (const auto& r : *registros)
            if (r.Peca == PecaPilar && r.Face == FaceInferior && r.Qde >= 1 && std::fabs(r.Comeco - comeco) < 1e-9 &&
                std::fabs(r.Fim - fim) < 1e-9)
                return true;
        return false;
    };
    EXPECT_TRUE(existe(-lp + 16 * dp - lb, 0)) << "-548 .. 0";
    EXPECT_TRUE(existe(c1 - lp, -765 + 7 * dp + lb)) << "-852.6 .. -554.5";

    // Every station of each face has its extra bars in the runs over it, but near the knee on face 2.
    const auto calculo = teste::LeResultadoDaPasta<RegistroCalculo>(p.ctx.PastaDados(), ArquivoCalculo);
    ASSERT_TRUE(calculo.has_value());
    const double lv = 1394, dv = lv / 38;
    const double misula = *ProjecaoMisula(p.ctx, p.ctx.CalculoAtual.CodigoViga);
    const int np = ArredondarEstacoes(misula / 4 / dp), nv = ArredondarEstacoes(misula / 4 / dv);
    for (std::int16_t peca : {PecaPilar, PecaViga}) {
        for (std::int16_t face : {FaceInferior, FaceSuperior}) {
            for (int k = 0; k < 39; ++k) {
                if (face == FaceSuperior && ((peca == PecaPilar && k >= 38 - np) || (peca == PecaViga && k <= nv)))
                    continue;
                const auto& r = peca == PecaPilar ? (*calculo)[k].Pilar : (*calculo)[k].Viga;
                const double extra = (face == FaceInferior ? r.As1 : r.As2) - 2 * m.AreaFerro1;
                const int precisa = extra <= 0 ? 0 : ArredondarBarras(extra / m.AreaFerro2);
                // The station's place; at the column's foot, the bars start at the cover.
                const double x = peca == PecaPilar ? std::max(-lp + k * dp, c1 - lp) : k * dv;
                double barras = 0;
                for (const auto& a : *registros)
                    if (a.Peca == peca && a.Face == face && a.Comeco <= x + 1e-9 && x <= a.Fim + 1e-9) barras += a.Qde;
                EXPECT_GE(barras, precisa) << "peca " << peca << " face " << face << " estacao " << k;
            }
        }
    }
}
