// The column's reinforcement drawing and the dispatcher that routes to it, on the fixture's P001
// column (700 cm long, 25 x 40, cover 2, Ferro1 10, Ferro2 12.5, Estribo 5) with result files
// written by each test.
#include "armadura_fixture.h"

#include "base/erro.h"
#include "drawings/reinforcement/desenha_armadura.h"
#include "drawings/reinforcement/detalhes_pilar.h"
#include "engine/extremos_barras.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

namespace vendrix::teste {
namespace {

bool Tem(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

double Comp(const Entity* e) { return cadengine::PolylineLength(Pl(e)); }

class Pilar : public ::testing::Test {
protected:
    Pilar() {
        a.GravaCalculo(15, 12);
        a.GravaTrechos({});
    }
    // Secoes row 1 of the column made B x H.
    void Secao(double b, double h) {
        a.ctx.BancoDados->Execute("UPDATE Secoes SET B1 = ?, H = ? WHERE CodigoPeca = ? AND NumeroSecao = 1",
                                  {b, h, static_cast<long long>(a.ctx.CalculoAtual.CodigoPilar)});
    }
    void Modelo(const std::string& m) {
        a.ctx.BancoDados->Execute("UPDATE Elementos SET Modelo = ? WHERE CodigoPeca = ?",
                                  {m, static_cast<long long>(a.ctx.CalculoAtual.CodigoPilar)});
    }
    Armadura a;
};

TEST_F(Pilar, MainBarsInsideTheOutlineWithTheirDetails) {
    ASSERT_TRUE(a.Desenha(0));
    const auto principais = a.Barras(BarraPrincipal);
    ASSERT_EQ(principais.size(), 4u); // two in place, two details
    for (const Entity* e : principais) {
        EXPECT_DOUBLE_EQ(Pl(e).width, 1.0);
        EXPECT_EQ(e->color, 5);
    }
    const auto& b1 = Pl(principais[0]).vertices;
    const auto& b2 = Pl(principais[1]).vertices;
    ASSERT_EQ(b1.size(), 5u);
    ASSERT_EQ(b2.size(), 3u);
    const double xib = InicioBarrasPilar(a.ctx.CalculoAtual);
    EXPECT_DOUBLE_EQ(xib, -697.5);
    EXPECT_NEAR(b1[0].x, xib, 1e-9);
    EXPECT_NEAR(b1[0].y, -2.5, 1e-9);
    EXPECT_NEAR(b2[0].x, xib, 1e-9);
    EXPECT_NEAR(b2[0].y, -37.5, 1e-9);
    // Bar 1's end P lies one cover further in than its long leg; bar 2's leg is 15 long.
    EXPECT_NEAR(b1[4].y, -4.5, 1e-9);
    EXPECT_NEAR(std::hypot(b2[2].x - b2[1].x, b2[2].y - b2[1].y), 15, 1e-9);
    // Every bar point in place lies inside the outline: 700 x 40, its head's sloped top 65 long
    // reaching down to y = -65 cos a below the top.
    const double fundoCabeca = -65 * std::cos(11.3099 * 3.1415926535897 / 180);
    for (const auto* v : {&b1, &b2})
        for (const auto& p : *v) {
            EXPECT_GT(p.y, p.x < -32.79 ? -40 : fundoCabeca);
            EXPECT_LT(p.y, 0);
            EXPECT_GT(p.x, -700);
        }
    // Labels stand 10 right of and 4 above the details' foot ends.
    const auto& d1 = Pl(principais[2]).vertices;
    const auto textos = a.Textos();
    const std::string rotulo1 = "2ø10 c=" + std::to_string(std::lround(Comp(principais[2])));
    EXPECT_TRUE(Tem(textos, rotulo1)) << rotulo1;
    bool achou = false;
    for (const Entity* e : a.Entidades())
        if (const auto* t = e->As<cadengine::TextGeom>(); t && t->text == rotulo1) {
            achou = true;
            EXPECT_NEAR(t->position.x, d1[0].x + 10, 1e-9);
            EXPECT_NEAR(t->position.y, d1[0].y + 4, 1e-9);
            EXPECT_DOUBLE_EQ(t->height, 6.0);
        }
    EXPECT_TRUE(achou);
    // Detail 1 above the elevation (at least 20 above y = 0), detail 2 below it.
    for (const auto& p : d1) EXPECT_GE(p.y, 20 - 1e-9);
    for (const auto& p : Pl(principais[3]).vertices) EXPECT_LT(p.y, -40);
}

TEST_F(Pilar, StirrupAndQuantitiesTexts) {
    Secao(20, 30);
    a.ctx.Forma.ComprimentoPilar = 6.0;
    a.ctx.Forma.PesoMetroPilar = 150;
    ASSERT_TRUE(a.Desenha(0));
    const auto estribos = a.Barras(BarraEstribo);
    ASSERT_EQ(estribos.size(), 2u);
    EXPECT_DOUBLE_EQ(Pl(estribos[0]).width, 0.5);
    EXPECT_EQ(estribos[0]->color, 102);
    EXPECT_DOUBLE_EQ(Comp(estribos[1]), 84.0);
    const auto textos = a.Textos();
    EXPECT_TRUE(Tem(textos, "Compr. 96,0 cm./ a cada 15,0 cm."));
    EXPECT_TRUE(Tem(textos, "Estribo ø5mm - Medidas Internas"));
    EXPECT_TRUE(Tem(textos, "Volume 360 litros."));
    EXPECT_TRUE(Tem(textos, "Peso 900 kg."));
    a.ctx.CalculoAtual.Estribo = 4.2;
    ASSERT_TRUE(a.Desenha(0));
    EXPECT_TRUE(Tem(a.Textos(), "Estribo ø4.2mm - Medidas Internas"));
}

// The column of the faults' example: 600 long, cover 2.5, Ferro1 10, so the bars' foot end is -597.
class TrechosPilar : public Pilar {
protected:
    TrechosPilar() {
        auto& c = a.ctx.CalculoAtual;
        c.PeDireito = 5;
        c.Engastamento = 1;
        c.Cobrimento = 2.5;
    }
    // Draws one run and returns its detail.
    const Entity* Trecho(std::int16_t face, double pi, double pf, std::int16_t linha = 1) {
        a.GravaTrechos({{PecaPilar, face, 2, linha, pi, pf}});
        EXPECT_TRUE(a.Desenha(0));
        const auto v = a.Barras(BarraSecundaria);
        EXPECT_EQ(v.size(), 1u);
        return v.empty() ? nullptr : v[0];
    }
    const Entity* Modelo(int i) { return a.Barras(BarraPrincipal).at(static_cast<std::size_t>(i)); }
};

TEST_F(TrechosPilar, CaseTable) {
    const double xib = InicioBarrasPilar(a.ctx.CalculoAtual);
    ASSERT_DOUBLE_EQ(xib, -597);
    struct Caso {
        std::int16_t face;
        double pi, pf;
        char caso;
    };
    const Caso casos[] = {{-1, xib, -300, 'a'}, {-1, xib, 0, 'b'},  {-1, -400, -100, 'c'}, {-1, -300, 0, 'd'},
                          {0, -300, 0, 'e'},    {0, xib, -300, 'f'}, {0, -400, -100, 'g'}};
    for (const auto& k : casos) EXPECT_EQ(CasoTrechoPilar(k.face, k.pi, k.pf, xib), k.caso) << k.caso;

    // a and f: the run's length from the foot end.
    for (std::int16_t face : {-1, 0}) {
        const Entity* t = Trecho(face, xib, -300);
        ASSERT_TRUE(t);
        EXPECT_NEAR(Comp(t), 297, 1e-9);
        EXPECT_NEAR(Pl(t).vertices.front().x, xib, 1e-9);
        EXPECT_DOUBLE_EQ(Pl(t).width, 1.25);
        EXPECT_EQ(t->color, 1);
        EXPECT_TRUE(Tem(a.Textos(), "2ø12.5 c=297"));
    }
    // b: the whole negative-face detail, labelled with its full length.
    {
        const Entity* t = Trecho(-1, xib, 0);
        ASSERT_TRUE(t);
        EXPECT_NEAR(Comp(t), Comp(Modelo(3)), 1e-9);
        EXPECT_TRUE(Tem(a.Textos(), "2ø12.5 c=" + std::to_string(std::lround(Comp(Modelo(3))))));
    }
    // d and e: from |PI| back from the bend (or top corner) to the end.
    for (std::int16_t face : {-1, 0}) {
        const Entity* t = Trecho(face, -300, 0);
        ASSERT_TRUE(t);
        const auto& m = Pl(Modelo(face != 0 ? 3 : 2)).vertices;
        const double resto = Comp(Modelo(face != 0 ? 3 : 2)) - (m[1].x - m[0].x);
        EXPECT_NEAR(Comp(t), 300 + resto, 1e-9);
        EXPECT_NEAR(Pl(t).vertices.front().x, m[1].x - 300, 1e-9);
    }
}

// Case g: the run from -400 to -100 keeps x = -400 .. -100 of the detail; the cut the layout was
// once given (radius |XIB - |PI|| = 997) misses the bar.
TEST_F(TrechosPilar, PositiveInteriorRunKeepsItsOwnSpan) {
    const Entity* t = Trecho(0, -400, -100);
    ASSERT_TRUE(t);
    const auto& v = Pl(t).vertices;
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v.front().x, -400, 1e-9);
    EXPECT_NEAR(v.back().x, -100, 1e-9);
    EXPECT_NEAR(Comp(t), 300, 1e-9);
    EXPECT_TRUE(Tem(a.Textos(), "2ø12.5 c=300"));
}

// Case c: both cuts centred on the uncut detail's bend, so the run spans PI..PF (not |PI| long).
TEST_F(TrechosPilar, NegativeInteriorRunSpansFromStartToEnd) {
    const Entity* t = Trecho(-1, -400, -100);
    ASSERT_TRUE(t);
    const double qx = Pl(Modelo(3)).vertices[1].x;
    const auto& v = Pl(t).vertices;
    EXPECT_NEAR(v.front().x, qx - 400, 1e-9);
    EXPECT_NEAR(v.back().x, qx - 100, 1e-9);
    EXPECT_NEAR(Comp(t), 300, 1e-9);
}

TEST_F(TrechosPilar, RunsStackByTheirLine) {
    const Entity* t = Trecho(-1, -400, -100, 3);
    ASSERT_TRUE(t);
    EXPECT_NEAR(Pl(t).vertices[0].y, Pl(Modelo(3)).vertices[0].y - 50, 1e-9);
    const Entity* u = Trecho(0, -400, -100, 2);
    ASSERT_TRUE(u);
    const double acima = Pl(u).vertices[0].y - Pl(Modelo(2)).vertices[0].y;
    EXPECT_GT(acima, 40);
}

TEST_F(TrechosPilar, RunThatDoesNotFitIsAnErrorNotAnUncutBar) {
    a.GravaTrechos({{PecaPilar, 0, 2, 1, -2000, -100}});
    EXPECT_THROW(a.Desenha(0), ErroExecucao);
}

TEST_F(Pilar, DispatcherDrawsOnlyColumnModelP001) {
    CadAddLine(a.desenho, 0, 0, 0, 1, 1, 0);
    const auto antes = a.Entidades().size();
    for (const char* modelo : {"P002.vec", "p001.vec"}) {
        Modelo(modelo);
        EXPECT_TRUE(a.Desenha(0));
        EXPECT_EQ(a.Entidades().size(), antes) << modelo;
    }
    Modelo("P001.vec");
    a.ctx.CalculoAtual.CodigoPilar = 987654;
    EXPECT_TRUE(a.Desenha(0));
    EXPECT_EQ(a.Entidades().size(), antes);
}

TEST_F(Pilar, BeamSectionsThatAreMissingKeepTheFormWorkState) {
    a.ctx.CalculoAtual.CodigoViga = a.cat.Formas.at("V003");
    a.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = 9",
                              {static_cast<long long>(a.ctx.CalculoAtual.CodigoViga)});
    a.ctx.Forma.DimensoesPeca.B1Fim = 77;
    a.ctx.Forma.DimensoesPeca.HFim = 88;
    const auto p = CarregaPecaArmadura(a.ctx, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->LarguraViga[2], 77);
    EXPECT_EQ(p->AlturaViga[2], 88);
    EXPECT_GT(p->AlturaViga[1], 0);
}

TEST_F(Pilar, MissingOrShortResultsDrawNothing) {
    CadAddLine(a.desenho, 0, 0, 0, 1, 1, 0);
    const std::string calculo = a.p.Arquivo("gal_calculo.dad");
    std::filesystem::resize_file(calculo, 39 * 166 - 1);
    EXPECT_THROW(a.Desenha(0), ErroExecucao);
    std::filesystem::remove(calculo);
    try {
        a.Desenha(0);
        ADD_FAILURE() << "drawn without results";
    } catch (const ErroExecucao& e) {
        EXPECT_NE(e.Descricao.find("gal_calculo.dad"), std::string::npos);
    }
    // No result file was created by looking for it.
    EXPECT_FALSE(std::filesystem::exists(calculo));
    a.GravaCalculo(15, 12);
    std::filesystem::resize_file(a.p.Arquivo("gal_armadura.dad"), 29);
    EXPECT_THROW(a.Desenha(0), ErroExecucao);
    EXPECT_EQ(a.Entidades().size(), 1u);
}

// Damaged or foreign result files stop the drawing as missing ones do, with the one message that
// names the file, before anything is drawn: a value that is not finite (a bar count drawn as "NaN"),
// a length the calculation never writes, files that another calculation left on the folder.
TEST_F(Pilar, DamagedOrForeignResultsDrawNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Caso {
        const char* descricao;
        std::function<void()> estraga;
        const char* arquivo;
    };
    const Caso casos[] = {
        {"bar count NaN", [&] { a.GravaTrechos({{0, -1, nan, 2, 0, 713}}); }, "gal_armadura.dad"},
        {"bar end Inf", [&] { a.GravaTrechos({{0, 0, 2, 2, 0, inf}}); }, "gal_armadura.dad"},
        {"stirrup spacing NaN", [&] { a.GravaCalculo(nan, 12); }, "gal_calculo.dad"},
        {"stirrup spacing Inf", [&] { a.GravaCalculo(15, inf); }, "gal_calculo.dad"},
        {"design grown to 36 MB",
         [&] { std::filesystem::resize_file(a.p.Arquivo("gal_calculo.dad"), 36u << 20); }, "gal_calculo.dad"},
        {"design of a station more",
         [&] { std::filesystem::resize_file(a.p.Arquivo("gal_calculo.dad"), 40 * 166); }, "gal_calculo.dad"},
        {"another calculation's files",
         [&] {
             a.ctx.BancoDados->Execute("UPDATE Padrao SET UltimoCalculo = ?",
                                       {static_cast<long long>(a.cat.Calculos.at("2"))});
         },
         "gal_calculo.dad"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        a.GravaCalculo(15, 12);
        a.GravaTrechos({});
        c.estraga();
        CadPurge(a.desenho, 0);
        CadAddLine(a.desenho, 0, 0, 0, 1, 1, 0);
        try {
            a.Desenha(0);
            ADD_FAILURE() << "drawn from damaged results";
        } catch (const ErroExecucao& e) {
            EXPECT_NE(e.Descricao.find(c.arquivo), std::string::npos) << e.Descricao;
            EXPECT_NE(e.Descricao.find("calcule o pórtico novamente"), std::string::npos);
        }
        EXPECT_EQ(a.Entidades().size(), 1u);
        for (const auto& t : a.Textos()) EXPECT_EQ(t.find("NaN"), std::string::npos) << t;
    }
}

// Counts the busy pointer's turns and asks for a second drawing while the first is being made.
class ProgressoEspiao : public Progresso {
public:
    void Ocupado(bool ligado) override {
        ligado ? ++ligados : ++desligados;
        if (ligado && reentra) segundo = DesenhaArmadura(*reentra, desenho, 0);
    }
    int ligados = 0, desligados = 0;
    Programa* reentra = nullptr;
    CadHandle desenho = 0;
    bool segundo = true;
};

TEST_F(Pilar, BusyPointerRestoredAndSecondRequestRefused) {
    ProgressoEspiao espiao;
    a.ctx.progresso = &espiao;
    std::filesystem::remove(a.p.Arquivo("gal_calculo.dad"));
    EXPECT_THROW(a.Desenha(0), ErroExecucao);
    EXPECT_EQ(espiao.ligados, 1);
    EXPECT_EQ(espiao.desligados, 1);
    a.GravaCalculo(15, 12);
    espiao.reentra = &a.ctx;
    espiao.desenho = a.desenho;
    EXPECT_TRUE(a.Desenha(0));
    EXPECT_FALSE(espiao.segundo);
    EXPECT_EQ(espiao.ligados, 2);
    EXPECT_EQ(espiao.desligados, 2);
    a.ctx.progresso = &a.p.progresso;
}

// The bar layout and the drawing test a run's foot end against the same bits.
TEST(ExtremosBarras, LayoutAndDrawingAgreeOnTheFootEnd) {
    Armadura a;
    a.Calcula();
    const double xib = InicioBarrasPilar(a.ctx.CalculoAtual);
    int noPe = 0;
    for (const auto& r : [&] {
             ArquivoRegistros arq(a.p.Arquivo("gal_armadura.dad"), RegistroArmadura::Tamanho,
                                  ArquivoRegistros::Modo::Leitura);
             std::vector<RegistroArmadura> v;
             BufferRegistro b(RegistroArmadura::Tamanho);
             for (std::int64_t k = 1; arq.Le(k, b); ++k) v.push_back(RegistroArmadura::Le(b));
             return v;
         }())
        if (r.Peca == PecaPilar && std::fabs(r.Comeco - xib) < 1e-6) {
            ++noPe;
            EXPECT_EQ(std::memcmp(&r.Comeco, &xib, sizeof xib), 0);
        }
    EXPECT_GT(noPe, 0);
}

} // namespace
} // namespace vendrix::teste
