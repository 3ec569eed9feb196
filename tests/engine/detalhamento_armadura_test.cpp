// The bar layout over the fixture's calculation: the file of runs in pass order, the haunch reach of
// each beam model, and the failures that leave no layout behind; the rerun of a gauge change.
#include "engine/detalhamento.h"
#include "engine/dimensionamento.h"
#include "engine/registros_projeto.h"
#include "engine/registros_resultado.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

class DetalhamentoTest : public ::testing::Test {
protected:
    void SetUp() override {
        cat = PreencheCatalogo(p);
        TornaCorrente(p, cat.Calculos.at("2"));
        // Heavy forces, so that both faces of both pieces need extra bars somewhere.
        std::vector<RegistroEsforcos> es(39);
        std::vector<RegistroResumo> re(39);
        for (int k = 0; k < 39; ++k) {
            const double x = k / 38.0;
            es[k].MomentoPilar = -12000 + 20000 * x;
            es[k].NormalPilar = 9000;
            es[k].MomentoViga = 15000 - 30000 * x;
            es[k].NormalViga = 1500;
            re[k].MomentoMaxPilar = std::max(es[k].MomentoPilar, 0.0) + 500;
            re[k].MomentoMinPilar = std::min(es[k].MomentoPilar, 0.0) - 500;
            re[k].NormalMaxPilar = re[k].NormalMinPilar = 9000;
            re[k].MomentoMaxViga = std::max(es[k].MomentoViga, 0.0) + 500;
            re[k].MomentoMinViga = std::min(es[k].MomentoViga, 0.0) - 500;
            re[k].NormalMaxViga = re[k].NormalMinViga = 1500;
            re[k].CortantePilar = 1000;
            re[k].CortanteViga = 2000;
        }
        GravaArquivo(p.Arquivo(ArquivoEsforcos), es);
        GravaArquivo(p.Arquivo(ArquivoResumo), re);
        esforcos = {es, re};
    }
    std::vector<RegistroArmadura> Armadura() const { return LeArquivo<RegistroArmadura>(p.Arquivo(ArquivoArmadura)); }
    bool ExisteArmadura() const { return std::filesystem::exists(p.Arquivo(ArquivoArmadura)); }

    ProgramaFixture p{"detalhamento"};
    CatalogoFixture cat;
    EsforcosProjeto esforcos; // what the files hold, as a gauge change's reading hands them out
};

} // namespace

TEST_F(DetalhamentoTest, RegistrosNaOrdemDasPassadas) {
    ASSERT_TRUE(DimensionarPortico(p.ctx));
    std::vector<BarraArmadura> barras;
    ASSERT_TRUE(DetalharArmadura(p.ctx, barras));
    EXPECT_TRUE(p.dialogos.Mostradas.empty());
    const auto registros = Armadura();
    ASSERT_FALSE(registros.empty());
    EXPECT_EQ(std::filesystem::file_size(p.Arquivo(ArquivoArmadura)), registros.size() * 30);
    auto ordem = [](const RegistroArmadura& r) { return r.Peca * 2 + (r.Face == FaceInferior ? 0 : 1); };
    int passadas[4] = {};
    for (std::size_t i = 0; i < registros.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(ordem(registros[i - 1]), ordem(registros[i]));
        }
        ++passadas[ordem(registros[i])];
        EXPECT_GE(registros[i].Linha, 2);
        EXPECT_GE(registros[i].Qde, 1);
        EXPECT_LE(registros[i].Comeco, registros[i].Fim);
    }
    for (int n : passadas) EXPECT_GT(n, 0);
    // BarrasArmadura keeps the last pass: the rafter's upper face.
    ASSERT_EQ(barras.size(), static_cast<std::size_t>(passadas[3]));
    const auto inicio = registros.size() - barras.size();
    for (std::size_t i = 0; i < barras.size(); ++i) {
        EXPECT_EQ(barras[i].Qde, registros[inicio + i].Qde);
        EXPECT_EQ(barras[i].Comeco, registros[inicio + i].Comeco);
        EXPECT_EQ(barras[i].Linha, registros[inicio + i].Linha);
        EXPECT_EQ(barras[i].Face, FaceSuperior);
    }
}

TEST_F(DetalhamentoTest, PosicoesPelasMedidasDoCalculo) {
    ASSERT_TRUE(DimensionarPortico(p.ctx));
    ASSERT_TRUE(DetalharArmadura(p.ctx));
    const auto& c = p.ctx.CalculoAtual;
    ASSERT_EQ(c.Ferro1, 10);
    ASSERT_EQ(c.Ferro2, 12.5);
    ASSERT_EQ(c.Cobrimento, 2);
    const double lp = 700, lv = 1600 * 0.5 / std::cos(GrausParaRadianos(c.Inclinacao));
    const double c1 = 10.0 / 20 + 2, lb = 47; // anchorage of the 12.5 mm extra bars
    bool pe = false, cumeeira = false, joelho = false;
    for (const auto& a : Armadura()) {
        SCOPED_TRACE(testing::Message() << a.Peca << " " << a.Face << " " << a.Comeco << " " << a.Fim);
        if (a.Peca == PecaPilar) {
            pe = pe || a.Comeco == c1 - lp; // a run from the foot of the piece
            // Other starts lie one anchorage below a station of the whole piece.
            if (a.Comeco != c1 - lp && a.Comeco != -lb) {
                const double k = (a.Comeco + lp + lb) / (lp / 38);
                EXPECT_NEAR(k, std::round(k), 1e-9);
            }
        } else {
            cumeeira = cumeeira || a.Fim == lv;
            joelho = joelho || (a.Comeco == 0 && a.Face == FaceInferior);
            if (a.Fim != lv && a.Fim != lb) {
                const double k = (a.Fim - lb) / (lv / 38);
                EXPECT_NEAR(k, std::round(k), 1e-9);
            }
        }
    }
    EXPECT_TRUE(pe);
    EXPECT_TRUE(cumeeira);
    EXPECT_TRUE(joelho);
}

TEST_F(DetalhamentoTest, BitolaPrincipalAusenteFalhaSemArquivo) {
    ASSERT_TRUE(DimensionarPortico(p.ctx));
    ASSERT_TRUE(DetalharArmadura(p.ctx));
    ASSERT_TRUE(ExisteArmadura());
    // Gauges absent from the catalogue: no bar area for the extra bars the stations need.
    p.ctx.CalculoAtual.Ferro1 = 11;
    p.ctx.CalculoAtual.Ferro2 = 0;
    EXPECT_FALSE(DetalharArmadura(p.ctx));
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Texto.rfind("Erro no detalhamento da armadura: nenhuma bitola cadastrada para as barras adicionais, e a estação ", 0), 0u)
        << p.dialogos.Mostradas[0].Texto;
    EXPECT_FALSE(ExisteArmadura());
}

TEST_F(DetalhamentoTest, SemArquivoDoDimensionamento) {
    std::filesystem::remove(p.Arquivo(ArquivoCalculo));
    EXPECT_FALSE(DetalharArmadura(p.ctx));
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Texto,
              "Erro no detalhamento da armadura: arquivo gal_calculo.dad não encontrado");
    EXPECT_FALSE(ExisteArmadura());
}

TEST_F(DetalhamentoTest, ProjecaoDaMisulaDeCadaModelo) {
    p.ctx.Forma.AnguloInclinacao = 0.5;
    EXPECT_EQ(ProjecaoMisula(p.ctx, cat.Formas.at("V001")), 90.0); // M05
    EXPECT_EQ(p.ctx.Forma.AnguloInclinacao, 0.5);
    const double a = GrausParaRadianos(11.3099);
    EXPECT_NEAR(*ProjecaoMisula(p.ctx, cat.Formas.at("V002")), std::cos(a) * 90, 1e-12);  // cos(M05) x M04
    EXPECT_NEAR(p.ctx.Forma.AnguloInclinacao, a, 1e-15);
    p.ctx.Forma.AnguloInclinacao = 0.5;
    EXPECT_NEAR(*ProjecaoMisula(p.ctx, cat.Formas.at("V003")), std::cos(a) * 150, 1e-12); // cos(M07) x M05
    EXPECT_NEAR(p.ctx.Forma.AnguloInclinacao, a, 1e-15);
    EXPECT_FALSE(ProjecaoMisula(p.ctx, cat.Formas.at("P001")).has_value());
    EXPECT_FALSE(ProjecaoMisula(p.ctx, 99999).has_value());
}

TEST_F(DetalhamentoTest, RefazProjetoAposTrocaDeBitola) {
    ASSERT_TRUE(RefazProjeto(p.ctx, esforcos));
    EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
    const auto antes = Armadura();
    // A larger secondary gauge needs fewer extra bars.
    p.ctx.CalculoAtual.Ferro2 = 16;
    ASSERT_TRUE(RefazProjeto(p.ctx, esforcos));
    double barrasAntes = 0, barrasDepois = 0;
    for (const auto& r : antes) barrasAntes += r.Qde * (r.Fim - r.Comeco);
    for (const auto& r : Armadura()) barrasDepois += r.Qde * (r.Fim - r.Comeco);
    EXPECT_LT(barrasDepois, barrasAntes);

    // A design that fails leaves the flag False, also in Padrao, and no layout of the old gauges.
    p.ctx.CalculoAtual.Estribo = 7;
    EXPECT_FALSE(RefazProjeto(p.ctx, esforcos));
    EXPECT_EQ(p.ctx.CalculoEfetuado, Falso);
    EXPECT_FALSE(p.ctx.TabPadrao->Bool("CalculoEfetuado"));
    EXPECT_FALSE(ExisteArmadura());
}
