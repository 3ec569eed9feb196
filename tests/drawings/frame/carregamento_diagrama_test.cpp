// The load diagram: arrow counts per row, the rows and texts of each member for both load cases and
// every structure type, and the sign rules of the loads.
#include "apoio_diagramas.h"

#include "base/numeros.h"
#include "cad/estilos_desenho.h"
#include "drawings/frame/carregamento_diagrama.h"

#include <cmath>

using namespace vendrix;
using namespace vendrix::teste;
using namespace vendrix::cadengine;

namespace {

// Beam arrow counts depend on the slope in radians: 0 and about 11.31 degrees both give 50, 15
// degrees gives 51 and 30 degrees gives 57. Column counts depend on span and eave height, and a
// zero span gives no arrows.
TEST(QuantidadeSetas, PorInclinacaoEPorAlturaDoPilar) {
    struct {
        double graus;
        int n;
    } vigas[] = {{0, 50}, {15, 51}, {30, 57}, {11.3099, 50}};
    for (const auto& c : vigas) EXPECT_EQ(QuantidadeSetasViga(GrausParaRadianos(c.graus)), c.n) << c.graus;
    struct {
        double vao, peDireito;
        int m;
    } pilares[] = {{20, 6, 29}, {10, 2.75, 26}, {16, 6, 36}, {0, 6, 0}};
    for (const auto& c : pilares) EXPECT_EQ(QuantidadeSetasPilar(c.vao, c.peDireito), c.m) << c.vao << " " << c.peDireito;
}

// Numbers use a comma as decimal separator and keep no trailing zeros, so -123.5 becomes "-123,5"
// before the unit.
TEST(TextoCarga, NumeroGeralEUnidade) {
    EXPECT_EQ(TextoCarga(48), "48 kgf/m.");
    EXPECT_EQ(TextoCarga(-123.5), "-123,5 kgf/m.");
}

// An expected arrow insert: the block name, position and angle, and the array layout as columns,
// rows and their spacings.
struct Linha {
    const char* bloco;
    double x, y, angulo;
    int colunas, filas;
    double passoColuna, passoFila;
};
struct TextoEsperado {
    double x, y, angulo;
};

// ta and tb are the left and right beam wind loads, esq and dir the left and right column wind
// loads, and gravidade the gravity load on the frame.
struct CasoCarga {
    const char* nome;
    std::int16_t estrutura;
    bool vento;
    double ta, tb, esq, dir, gravidade;
    // the rows and texts in the order drawn ('R' row, 'T' text)
    std::string ordem;
};

// The rows of arrows and the texts a case draws, in their order, each with the load it shows; the
// frame slopes at `a`, symbols at scale 2.
struct CarregamentoEsperadoDoCaso {
    std::vector<std::pair<Linha, double>> linhas;
    std::vector<std::pair<TextoEsperado, double>> textos;
};

// Fixed numbers of the setup: vao = 20 serves as both arrow spacing and text height, V = 2000 is
// the right end of the frame, and N = 51 and M = 29 are the counts the first test gives for 15
// degrees and for a 20 by 6 frame. At 15 degrees t ≈ 0.268, so A ≈ 5.36 and B = 10 / cos a ≈
// 10.35.
CarregamentoEsperadoDoCaso CarregamentoEsperado(const CasoCarga& c, double a) {
    const double t = std::tan(a), S = 2, vao = 20, V = 2000;
    const double A = t * vao, B = 5 / std::cos(a) * S;
    const int N = 51, M = 29;
    // A positive beam load puts its row above the slope at A + B with FVEB or FVDB, and a negative
    // one below at A - B with FVEC or FVDC. For example, a positive left load gives a 51-column
    // FVEB row at (20, ≈15.71). The right row starts at V - vao, negates the angle and steps by
    // -vao.
    auto linhaViga = [&](bool esquerda, double carga) {
        if (esquerda)
            return carga > 0 ? Linha{"FVEB", vao, A + B, a, N, 1, vao, 0} : Linha{"FVEC", vao, A - B, a, N, 1, vao, 0};
        return carga > 0 ? Linha{"FVDB", V - vao, A + B, -a, N, 1, -vao, 0}
                         : Linha{"FVDC", V - vao, A - B, -a, N, 1, -vao, 0};
    };
    // At 15 degrees the quarter-span height is 20·0.268·100/4 ≈ 134. A positive left text sits at
    // (500, ≈224), that height plus 90, and a negative one at (500, ≈34), that height minus 20 and
    // 80.
    auto textoViga = [&](bool esquerda, double carga) {
        const double y = vao * t * 100 / 4 + (carga > 0 ? 45 * S : -vao - 40 * S);
        return TextoEsperado{esquerda ? V / 4 : V * 3 / 4, y, esquerda ? a : -a};
    };
    // Column rows are a single column of 29 rows stepping down by 20 from y = -20. On the left, x
    // is -10 for a positive load and -70 for a negative one; on the right it is 2070 and 2010.
    auto linhaPilar = [&](bool esquerda, double carga) {
        const double x = esquerda ? (carga > 0 ? -5 * S : -35 * S) : (carga > 0 ? V + 35 * S : V + 5 * S);
        return Linha{carga > 0 ? "FHD" : "FHE", x, -vao, 0, 1, M, 0, -vao};
    };
    // Column texts stand upright at y = -300, at x = -90 on the left and x = 2100 on the right.
    auto textoPilar = [&](bool esquerda) {
        return TextoEsperado{esquerda ? -vao - 35 * S : V + vao + 40 * S, -300, Pi / 2};
    };
    CarregamentoEsperadoDoCaso e;
    // With sempre, the gravity case always gets a row and a text placed as for a positive load,
    // while the text still shows the real load. That is why 0 and -5 still draw downward arrows. A
    // zero wind load draws nothing.
    auto viga = [&](bool esq, double carga, bool sempre) {
        if (carga == 0 && !sempre) return;
        e.linhas.push_back({linhaViga(esq, sempre ? 1 : carga), carga});
        e.textos.push_back({textoViga(esq, sempre ? 1 : carga), carga});
    };
    // A column adds its text before its row, unlike a beam, which is why a two-slope case with
    // both walls reads RTRTTRTR.
    auto pilar = [&](bool esq, double carga) {
        if (carga == 0) return;
        e.textos.push_back({textoPilar(esq), carga});
        e.linhas.push_back({linhaPilar(esq, carga), carga});
    };
    // Types 0 and 1 have two slopes and types 2 and 3 have one, keeping only the left beam and
    // left column; any type above 3 draws nothing.
    const bool dupla = c.estrutura <= 1;
    if (c.estrutura > 3) {
    } else if (c.vento) {
        viga(true, c.ta, false);
        if (dupla) viga(false, c.tb, false);
        pilar(true, c.esq);
        if (dupla) pilar(false, c.dir);
    } else {
        viga(true, c.gravidade, true);
        if (dupla) viga(false, c.gravidade, true);
    }
    return e;
}

class CarregamentoTest : public DesenhoTeste, public ::testing::WithParamInterface<CasoCarga> {};

// Loads from the calculation: a 20 m span, 6 m columns, 15 degrees, wind pressures and coefficients
// chosen so that each wind load has the sign of the case.
TEST_P(CarregamentoTest, LinhasDeSetasETextos) {
    const CasoCarga& c = GetParam();
    Programa ctx;
    auto& calc = ctx.CalculoAtual;
    calc.Estrutura = c.estrutura;
    calc.Vao = 20;
    calc.PeDireito = 6;
    calc.Espacamento = 1;
    calc.PressaoVento = 1;
    calc.OpcaoParedes = Verdadeiro;
    // Ta = CargaNoDezavazAemAC - CoefTa, Tb likewise; walls = coefficient.
    calc.CargaNoDezavazAemAC = 0;
    // Because CargaNoDezavazAemAC is 0, storing the negated loads as coefficients makes Ta equal
    // ta and Tb equal tb.
    calc.CoefTa = -c.ta;
    calc.CoefTb = -c.tb;
    calc.CoefParEsq = c.esq;
    calc.CoefParDir = c.dir;
    calc.CargaNoPorticoComAC = c.gravidade;
    ctx.Forma.AnguloInclinacao = GrausParaRadianos(15);
    ctx.Desenho.EscalaSimbolos = 2;
    // Styles and the wind blocks must exist on the drawing before DesenhaCarregamento, which
    // inserts the arrow blocks checked below.
    CriarEstilosDesenho(ctx, h);
    DefineBlocosVento(ctx, h, est.Blocos);
    DesenhaCarregamento(ctx, h, janela, c.vento, est);

    const double S = 2, vao = 20;
    const auto [linhas, textos] = CarregamentoEsperado(c, ctx.Forma.AnguloInclinacao);

    std::string ordem;
    std::size_t li = 0, ti = 0;
    // Walks the model in drawing order, matching each insert and text against the next expected
    // one of its kind and recording the sequence. Every entity must be on the dark blue layer,
    // unlocked and coloured by layer.
    for (const Entity* e : Entidades()) {
        EXPECT_EQ(Camada(e), "Camada Azul Escuro");
        EXPECT_FALSE(e->locked);
        EXPECT_EQ(e->color, kColorByLayer);
        if (const auto* ins = e->As<InsertGeom>()) {
            ordem += 'R';
            ASSERT_LT(li, linhas.size());
            const Linha& l = linhas[li++].first;
            EXPECT_EQ(ins->block->name, l.bloco);
            EXPECT_NEAR(ins->position.x, l.x, 1e-9) << l.bloco;
            EXPECT_NEAR(ins->position.y, l.y, 1e-9) << l.bloco;
            EXPECT_NEAR(ins->angle, l.angulo, 1e-12) << l.bloco;
            EXPECT_EQ(ins->scale, S);
            EXPECT_EQ(ins->columns, l.colunas) << l.bloco;
            EXPECT_EQ(ins->rows, l.filas) << l.bloco;
            EXPECT_EQ(ins->columnSpacing, l.passoColuna) << l.bloco;
            EXPECT_EQ(ins->rowSpacing, l.passoFila) << l.bloco;
        } else if (const auto* tx = e->As<TextGeom>()) {
            ordem += 'T';
            ASSERT_LT(ti, textos.size());
            const auto& [esperado, carga] = textos[ti++];
            EXPECT_EQ(tx->text, TextoNumero(carga) + " kgf/m.");
            EXPECT_NEAR(tx->position.x, esperado.x, 1e-9) << tx->text;
            EXPECT_NEAR(tx->position.y, esperado.y, 1e-9) << tx->text;
            EXPECT_NEAR(tx->angle, esperado.angulo, 1e-12) << tx->text;
            EXPECT_EQ(tx->height, vao);
        }
    }
    // The count checks catch expected rows or texts that were never drawn, which the loop alone
    // would miss.
    EXPECT_EQ(ordem, c.ordem);
    EXPECT_EQ(li, linhas.size());
    EXPECT_EQ(ti, textos.size());
}

// TipoDesconhecido has nonzero loads yet expects an empty order, because type 9 draws nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, CarregamentoTest,
    ::testing::Values(
        CasoCarga{"VentoDuasAguasTudoPositivo", 0, true, 48, 30, 12, 7, 0, "RTRTTRTR"},
        CasoCarga{"VentoSuccaoNasVigas", 1, true, -48, -30, -12, -7, 0, "RTRTTRTR"},
        CasoCarga{"VentoSemParedes", 0, true, -48, 30, 0, 0, 0, "RTRT"},
        CasoCarga{"VentoUmaAgua", 2, true, -48, 30, 12, 7, 0, "RTTR"},
        CasoCarga{"VentoAbrigo", 3, true, 48, 30, -12, 7, 0, "RTTR"},
        CasoCarga{"GravidadeDuasAguas", 0, false, 0, 0, 0, 0, 350, "RTRT"},
        CasoCarga{"GravidadeNulaAindaParaBaixo", 1, false, 0, 0, 0, 0, 0, "RTRT"},
        CasoCarga{"GravidadeNegativaAindaParaBaixo", 1, false, 0, 0, 0, 0, -5, "RTRT"},
        CasoCarga{"GravidadeUmaAgua", 3, false, 0, 0, 0, 0, 350, "RT"},
        CasoCarga{"TipoDesconhecido", 9, true, 48, 30, 12, 7, 350, ""}),
    [](const auto& i) { return std::string(i.param.nome); });

} // namespace
