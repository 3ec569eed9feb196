// The value text of an ordinate line: its sign, format, angle and offset for every direction a line
// can take, the cases that write nothing, and the tie-rod text of the normal-force diagram.
#include "apoio_diagramas.h"

#include "base/numeros.h"
#include "drawings/frame/esforcos_diagrama.h"

#include <cmath>

using namespace vendrix;
using namespace vendrix::teste;
using namespace vendrix::cadengine;

namespace {

struct CasoValor {
    const char* nome;
    int diagrama; // 0 moment, 1 shear, 2 normal, 3 deformation
    double graus;
    double x1, y1, x2, y2;
    const char* texto;
    double angulo;     // radians, as a multiple of Pi/2 +- the slope in the cases below
    double ox, oy;     // offset from the line's far end, in units of d = 2.5 Vao
};

class ValorTest : public DesenhoTeste, public ::testing::WithParamInterface<CasoValor> {};

constexpr double k = 0.70710678118654752; // cos and sin of pi/4

TEST_P(ValorTest, TextoAnguloEDeslocamento) {
    const CasoValor& c = GetParam();
    Programa ctx;
    ctx.CalculoAtual.Vao = 16; // V = 1600, d = 40
    ctx.Forma.AnguloInclinacao = GrausParaRadianos(c.graus);
    // Layers as the drawing has them, so the text's layer can be told.
    CadAddLayer(h, "Camada Azul Bonito", 160, 0, 20);
    CadAddLayer(h, "Camada Vermelho Bonito", 230, 0, 20);
    CadSetCurLayerByName(h, "Camada Azul Bonito");
    const EstadoDesenho& sel = Pede(ctx, h, c.diagrama, false);
    ContextoDiagrama cd{ctx, h, janela, controles, est};
    CadHandle linha = CadAddLine(h, c.x1, c.y1, 0, c.x2, c.y2, 0);
    EscreverValorDiagrama(cd, linha);

    const auto ents = Entidades();
    ASSERT_EQ(ents.size(), 2u);
    const auto* t = ents[1]->As<TextGeom>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, c.texto);
    EXPECT_NEAR(t->angle, c.angulo, 1e-12);
    EXPECT_NEAR(t->position.x, c.x2 + c.ox * 40, 1e-9);
    EXPECT_NEAR(t->position.y, c.y2 + c.oy * 40, 1e-9);
    EXPECT_EQ(t->height, 16);
    EXPECT_EQ(Camada(ents[1]), "Camada Vermelho Bonito");
    EXPECT_EQ(D().current.layer->name, "Camada Azul Bonito") << "the layer is given back";
    EXPECT_EQ(controles.escalo, TextoNumero(sel.EscalaDiagramas[IndiceEscala(c.diagrama)]));
}

const double a10 = GrausParaRadianos(10);
// A rafter ordinate perpendicular to a 10-degree slope, 100 units long: moment scale 0.05 -> 2000.
const double px = -std::sin(a10) * 100, py = std::cos(a10) * 100;
const double m10 = py / px; // negative

INSTANTIATE_TEST_SUITE_P(
    Regras, ValorTest,
    ::testing::Values(
        // Column ordinates are horizontal: m = 0, angle 0, the offset beyond the far end.
        CasoValor{"MomentoPilarEsquerdoPositivo", 0, 10, 0, -300, 100, -300, "2000", 0, 1, 0},
        CasoValor{"MomentoPilarEsquerdoNegativo", 0, 10, 0, -300, -100, -300, "-2000", 0, -1, 0},
        CasoValor{"MomentoPilarDireitoParaFora", 0, 10, 1600, -300, 1700, -300, "-2000", 0, 1, 0},
        CasoValor{"MomentoPilarDireitoParaDentro", 0, 10, 1600, -300, 1500, -300, "2000", 0, -1, 0},
        CasoValor{"CortantePilarEsquerdoParaDentro", 1, 10, 0, -300, 70, -300, "-1000", 0, 1, 0},
        CasoValor{"NormalPilarDireitoParaFora", 2, 10, 1600, -300, 1630, -300, "-1000", 0, 1, 0},
        CasoValor{"DeformacaoSemSinal", 3, 10, 0, -300, -6, -300, "1,50", 0, -1, 0},
        // A rafter ordinate pointing up-left: m < 0, angle pi/2 + a, ox negated.
        CasoValor{"MomentoVigaParaCima", 0, 10, 0, 0, px, py, "-2000", Pi / 2 + a10, -std::cos(m10),
                  std::sin(m10)},
        // Pointing down-right: m < 0, oy negated.
        CasoValor{"MomentoVigaParaBaixo", 0, 10, 0, 0, -px, -py, "2000", Pi / 2 + a10, std::cos(m10),
                  -std::sin(m10)},
        CasoValor{"CortanteVigaParaCima", 1, 10, 0, 0, px * 0.7, py * 0.7, "1000", Pi / 2 + a10,
                  -std::cos(m10), std::sin(m10)},
        // A positive slope (the right rafter's perpendicular): angle pi/2 - a.
        CasoValor{"MomentoVigaDireitaParaCima", 0, 10, 800, 141, 800 - px, 141 + py, "-2000", Pi / 2 - a10,
                  std::cos(-m10), -std::sin(-m10)},
        // Zero length: m = pi/4, angle pi/2 - a, offset (-0.7071 d, +0.7071 d); "0" or "0,00".
        CasoValor{"ValorZero", 0, 10, 0, -300, 0, -300, "0", Pi / 2 - a10, -k, k},
        CasoValor{"ValorZeroDeformacao", 3, 10, 0, -300, 0, -300, "0,00", Pi / 2 - a10, -k, k},
        // Flat roof: vertical rafter ordinates, m = pi/4, angle pi/2.
        CasoValor{"TelhadoPlanoParaCima", 0, 0, 400, 0, 400, 100, "-2000", Pi / 2, k, -k},
        CasoValor{"TelhadoPlanoParaBaixo", 0, 0, 400, 0, 400, -100, "2000", Pi / 2, -k, k}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(DesenhoTeste, SemTextoComEscalaDeMomentoNulaOuControlesOcultos) {
    Programa ctx;
    ctx.CalculoAtual.Vao = 16;
    for (int caso = 0; caso < 2; ++caso) {
        EstadoDesenho& sel = Pede(ctx, h, 1, false); // shear shown
        if (caso == 0) sel.EscalaDiagramas[EscalaFletor] = 0; // the moment scale, whichever diagram is shown
        controles.visivel = caso == 1 ? false : true;
        ContextoDiagrama cd{ctx, h, janela, controles, est};
        EscreverValorDiagrama(cd, CadAddLine(h, 0, 0, 0, 50, 0, 0));
    }
    for (const Entity* e : Entidades()) EXPECT_EQ(e->As<TextGeom>(), nullptr);
}

TEST(TextoTirante, ArredondamentoPorCasoESinal) {
    struct {
        double forca;
        bool vento;
        const char* texto;
    } casos[] = {
        // A fraction of 0.3 rounds up in the wind case, to the nearest in the gravity case.
        {1234.3, true, "Tração no Tirante 1235 kgf"},
        {1234.3, false, "Tração no Tirante 1234 kgf"},
        {1234.1, true, "Tração no Tirante 1234 kgf"},
        {1234.5, false, "Tração no Tirante 1234 kgf"},
        {1235.5, false, "Tração no Tirante 1236 kgf"},
        {-812.3, false, "Compressão no Tirante 812 kgf"},
        {-812.3, true, "Compressão no Tirante 813 kgf (Desconsiderado) "},
        {0, true, "Compressão no Tirante 0 kgf (Desconsiderado) "},
        {0, false, "Compressão no Tirante 0 kgf"},
        // Beyond the 16-bit range the force is still written.
        {40000, true, "Tração no Tirante 40000 kgf"},
        {40000.3, true, "Tração no Tirante 40001 kgf"},
        {-40000, true, "Compressão no Tirante 40000 kgf (Desconsiderado) "},
        {40000, false, "Tração no Tirante 40000 kgf"},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoTirante(c.forca, c.vento), c.texto) << c.forca << " " << c.vento;
}

} // namespace

// An ordinate whose value no label holds in figures (huge but finite, as a stored 1e200 gives) is
// written on no diagram: no "Infinity" and no digits past a whole number's range.
TEST_F(DesenhoTeste, ValorSemAlgarismosNaoEscritoEmNenhumDiagrama) {
    for (int diagrama = 0; diagrama <= 3; ++diagrama) {
        SCOPED_TRACE(diagrama);
        Programa ctx;
        ctx.CalculoAtual.Vao = 16;
        Pede(ctx, h, diagrama, false);
        ContextoDiagrama cd{ctx, h, janela, controles, est};
        for (double comprimento : {1.0e200, -1.0e200, 1.0e300})
            EscreverValorDiagrama(cd, CadAddLine(h, 0, -300, 0, comprimento, -300, 0));
        for (const Entity* e : Entidades()) EXPECT_EQ(e->As<TextGeom>(), nullptr);
    }
}
