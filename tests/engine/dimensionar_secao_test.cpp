// Section design: the worked rectangle of every region, the steel laws, the concrete block of each
// outline, and sections that are not symmetric checked against an independent resistance computation.
#include "base/erro.h"
#include "data/propriedades_secao.h"
#include "engine/dimensionar_secao.h"
#include "engine/dimensionar_secao_aco.h"
#include "engine/dimensionar_secao_perfil.h"
#include "projeto_teste.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vendrix;
using teste::Retangulo;

namespace {

// A T: flange 40 wide and 8 deep, a 4 cm underside down to a 12 cm web, 50 deep.
GeometriaSecaoDados SecaoT() {
    // Hi2 is the web depth below the underside taper: LarguraT takes the taper as H - Hi2 - Hi1 =
    // 50 - 38 - 8 = 4 cm, narrowing from 40 to 12.
    GeometriaSecaoDados g;
    g.TipoSecao = 3;
    g.H = 50;
    g.B1 = 40;
    g.Bw = 12;
    g.Hi1 = 8;
    g.Hi2 = 38;
    g.Ang1 = 90;
    g.Ang3 = 90;
    return g;
}

// An asymmetric double T: upper flange 40 x 6 with a haunch, lower flange 20 x 8 with a haunch.
GeometriaSecaoDados SecaoTAssimetrica() {
    GeometriaSecaoDados g;
    g.TipoSecao = 4;
    g.H = 60;
    g.B1 = 40;
    g.B2 = 20;
    g.Bw = 10;
    g.Hi1 = 6;
    g.Hi2 = 8;
    g.Ang1 = 20;
    g.Ang2 = 30;
    // LarguraTAssimetrica reads AlturaMesa1 and AlturaMesa2 from this geometry, so they are
    // derived here once the flange and haunch measures are set.
    DerivaAlturasMesa(g);
    return g;
}

// One expected design of the 20 x 40 rectangle: the relative normal force and moment go in, and
// the region letter, relative axis depth and the two steel areas come out.
struct CasoRegiao {
    double nu, mu;
    char regiao;
    double xi;
    double asTracionada, asComprimida;
    double tolArea;     // the step searches stop within their tolerance
};

} // namespace

// The unloaded rectangle still gets its region limits and concrete area from Dimensionar; the area
// is 20 x 40 = 800.
TEST(DimensionarSecao, LimitesDoRetanguloExemplo) {
    auto m = teste::Materiais25();
    auto g = Retangulo(20, 40);
    DimensionamentoSecao d(g, m, {0, 0, true, 4});
    d.Dimensionar();
    EXPECT_NEAR(d.LinhaNeutraLimite, 0.565490, 1e-6);
    EXPECT_NEAR(d.NormalLimite, 0.452392, 1e-6);
    EXPECT_NEAR(d.MomentoLimite, 0.102329, 1e-6);
    EXPECT_NEAR(d.LinhaNeutra23, 0.2333, 1e-4);
    EXPECT_NEAR(d.AreaConcreto, 800, 1e-9);
}

// Each row lands in a different region, from 'O' (no steel) through A to E, and the same row is
// checked for both signs of the moment.
TEST(DimensionarSecao, CasosDoRetanguloEmCadaRegiao) {
    const CasoRegiao casos[] = {
        {0, 0, 'O', 0, 0, 0, 1e-12},
        {0.3, 0.05, 'O', 0, 0, 0, 1e-12},
        {0.3, 0.15, 'D', 0.4753, 2.2436, 0, 0.01},
        {0, 0.1, 'D', 0.1486, 3.3227, 0, 0.01},
        {0.3, 0.25, 'C', 0.565490, 6.5314, 2.2754, 0.001},
        {1.2, 0.2, 'B', 1.0686, 0, 9.6360, 0.01},
        {1.2, 0.05, 'A', LinhaNeutraCompressaoTotal, 1.0842, 4.6981, 0.001},
        {1.5, 0, 'A', LinhaNeutraCompressaoTotal, 7.2279, 7.2279, 0.001},
        {-0.2, 0.05, 'E', LinhaNeutraTracaoTotal, 4.5384, 1.0473, 0.001},
    };
    auto m = teste::Materiais25();
    for (const auto& c : casos) {
        // A rectangle is the same turned over: a negative moment gives the same design.
        for (bool positivo : {true, false}) {
            SCOPED_TRACE(testing::Message() << "nu " << c.nu << " mu " << c.mu << " positivo " << positivo);
            auto g = Retangulo(20, 40);
            DimensionamentoSecao d(g, m, {c.nu, c.mu, positivo, 4});
            d.Dimensionar();
            EXPECT_EQ(d.RegiaoDimensionamento, c.regiao);
            // Only an expected depth beyond 1e30 is compared exactly; the finite axis depths are
            // held to 1e-3.
            if (std::fabs(c.xi) > 1e30) EXPECT_EQ(d.LinhaNeutraRelativa, c.xi);
            else EXPECT_NEAR(d.LinhaNeutraRelativa, c.xi, 1e-3);
            EXPECT_NEAR(d.AsTracionada, c.asTracionada, c.tolArea);
            EXPECT_NEAR(d.AsComprimida, c.asComprimida, c.tolArea);
        }
    }
}

// ClassificarRegiao is driven here by hand-set limits, so the boundaries are tested apart from how
// Dimensionar computes them.
TEST(DimensionarSecao, ClassificacaoNosLimitesDasRegioes) {
    // Boundaries set by hand: muAB 0.1, muBC 0.3, muCD 0.25, muDE 0.05, mu0 0.08, nuL 0.45.
    const struct {
        double nu, mu;
        char regiao;
    } casos[] = {
        {1.2, 0.3, 'C'},   {1.2, 0.2999, 'B'}, {1.2, 0.1001, 'B'}, {1.2, 0.1, 'A'},
        {-0.2, 0.25, 'C'}, {-0.2, 0.2499, 'D'}, {-0.2, 0.0501, 'D'}, {-0.2, 0.05, 'E'},
        {0, 0.08, 'O'},    {1, 0.08, 'O'},     {0.3, 0.0801, 'D'},  {0.3, 0.25, 'C'},
        {0.8, 0.0801, 'B'}, {0.8, 0.3, 'C'},   {1, 0.2999, 'B'},    {0.45, 0.0801, 'C'},
    };
    auto m = teste::Materiais25();
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "nu " << c.nu << " mu " << c.mu);
        auto g = Retangulo(20, 40);
        DimensionamentoSecao d(g, m, {c.nu, c.mu, true, 4});
        d.MomentoAB = 0.1;
        d.MomentoBC = 0.3;
        d.MomentoCD = 0.25;
        d.MomentoDE = 0.05;
        d.MomentoSemAco = 0.08;
        d.NormalLimite = 0.45;
        // The axis is preset to 0.5 so the 'O' check below shows that classification resets it to
        // 0.
        d.LinhaNeutraRelativa = 0.5;
        // Only the limits set above are read, so no geometry preparation is needed first.
        d.ClassificarRegiao();
        EXPECT_EQ(d.RegiaoDimensionamento, c.regiao);
        if (c.regiao == 'O') {
            EXPECT_EQ(d.LinhaNeutraRelativa, 0);
        }
    }
}

TEST(DimensionarSecao, DetalhesDasRegioes) {
    auto m = teste::Materiais25();
    {
        auto g = Retangulo(20, 40);
        DimensionamentoSecao d(g, m, {0.3, 0.05, true, 4});
        d.Dimensionar();
        EXPECT_NEAR(d.MomentoSemAco, 0.104984, 1e-4);
        EXPECT_EQ(d.LinhaNeutraRelativa, 0);
    }
    {
        auto g = Retangulo(20, 40);
        DimensionamentoSecao d(g, m, {0, 0.1, true, 4});
        d.Dimensionar();
        // Strain is in per mille and tension negative: the tension layer sits on the 10 per mille
        // limit and carries -Fyd.
        EXPECT_EQ(d.DeformacaoTracionada, -10);
        EXPECT_DOUBLE_EQ(d.TensaoTracionada, -m.Fyd);
    }
    {
        auto g = Retangulo(20, 40);
        DimensionamentoSecao d(g, m, {1.2, 0.05, true, 4});
        d.Dimensionar();
        // The row for nu 1.2, mu 0.05 is in region A, where both layers share one compressive
        // stress.
        EXPECT_DOUBLE_EQ(d.TensaoTracionada, 4200);
        EXPECT_DOUBLE_EQ(d.TensaoComprimida, 4200);
    }
}

// A relative axis depth of 1.25 is where a block of 0.8 x, as the check below uses, covers the
// full height: 0.8 x 1.25 = 1.
TEST(DimensionarSecao, BlocoLimitadoAUmVirgulaVinteECinco) {
    auto m = teste::Materiais25();
    auto g = SecaoT();
    DimensionamentoSecao d(g, m, {0, 0, true, 4});
    // PreparaGeometria sets EtaS and the lever arms that ResultanteConcreto uses, so it has to
    // come first.
    d.PreparaGeometria();
    d.LinhaNeutraRelativa = 1.3;
    d.ResultanteConcreto();
    EXPECT_EQ(d.LinhaNeutraRelativa, 1.25);
    // With the whole section in the block the relative force is 1 and its moment equals EtaS, the
    // centroid lever.
    EXPECT_NEAR(d.NormalConcreto, 1, 1e-12);
    EXPECT_NEAR(d.MomentoConcreto, d.EtaS, 1e-12);
}

TEST(TensaoAco, ClasseALinearAteEyd) {
    auto m = teste::Materiais25("CA50A");
    EXPECT_NEAR(m.Eyd, 2.07039, 1e-5);
    // Stress is ModuloAco x strain / 1000, so 1 per mille gives 2100 and the sign follows the
    // strain.
    EXPECT_DOUBLE_EQ(TensaoAco(1, m), 2100);
    EXPECT_DOUBLE_EQ(TensaoAco(-1, m), -2100);
    EXPECT_DOUBLE_EQ(TensaoAco(0, m), 0);
    // Strains of 3 and -10 are beyond Eyd = 2.07, so both sit on the plateau at plus or minus Fyd.
    EXPECT_DOUBLE_EQ(TensaoAco(3, m), m.Fyd);
    EXPECT_DOUBLE_EQ(TensaoAco(-10, m), -m.Fyd);
}

TEST(TensaoAco, ClasseBCurvaAcimaDeSetentaPorCento) {
    auto m = teste::Materiais25("CA60B");
    EXPECT_NEAR(m.Fyd, 5217.391, 1e-3);
    // Eyd is the curve taken at s = Fyd: 1000 x 5217.391 / 2 100 000 + 1000 x 0.3^2 / 45 = 2.48447
    // + 2 = 4.48447.
    EXPECT_NEAR(m.Eyd, 4.48447, 1e-5);
    EXPECT_NEAR(m.TensaoAco2, 3996.613, 1e-3);
    // Strain at which the linear branch reaches 0.7 Fyd and the curve begins.
    const double e0 = 0.7 * m.Fyd * 1000 / m.ModuloAco;
    // Linear up to 0.7 fyd, fyd from Eyd on, and on the curve the strain law holds.
    EXPECT_NEAR(TensaoAco(e0, m), 0.7 * m.Fyd, 1e-9);
    // Just past e0 the curve starts at 0.7 Fyd, so the law has no jump there, nor just below Eyd.
    EXPECT_NEAR(TensaoAco(e0 + 1e-9, m), 0.7 * m.Fyd, 1e-3);
    EXPECT_NEAR(TensaoAco(m.Eyd - 1e-9, m), m.Fyd, 1e-3);
    EXPECT_DOUBLE_EQ(TensaoAco(m.Eyd, m), m.Fyd);
    double anterior = 0;
    for (double e = 0.1; e < m.Eyd + 1; e += 0.1) {
        const double s = TensaoAco(e, m);
        if (e >= m.Eyd) {
            EXPECT_DOUBLE_EQ(s, m.Fyd);
        } else {
            EXPECT_GT(s, anterior) << e;
        }
        if (e > e0 && e < m.Eyd) {
            // On the curve, e/1000 = s/E + (s/Fyd - 0.7)^2 / 45, the law that fixes the stress for
            // each strain.
            EXPECT_NEAR(s / m.ModuloAco + std::pow(s / m.Fyd - 0.7, 2) / 45, e / 1000, 1e-12) << e;
        }
        // The law is odd: compression and tension of the same size give opposite stresses.
        EXPECT_DOUBLE_EQ(TensaoAco(-e, m), -s);
        anterior = s;
    }
}

TEST(PerfilSecao, AreaECentroideIguaisAsPropriedadesDaSecao) {
    GeometriaSecaoDados duploT;
    duploT.TipoSecao = 2;
    duploT.H = 40;
    duploT.B1 = 20;
    duploT.Bw = 10;
    duploT.Hi1 = 5;
    duploT.Ang1 = 45;
    DerivaAlturasMesa(duploT);
    GeometriaSecaoDados tInclinada = SecaoT();
    tInclinada.Ang1 = 80;
    tInclinada.Ang3 = 85;
    for (auto g : {Retangulo(20, 40), duploT, SecaoT(), tInclinada, SecaoTAssimetrica()}) {
        SCOPED_TRACE(g.TipoSecao);
        auto props = g;
        PropriedadesSecao(props, props.TipoSecao);
        auto perfil = PerfilSecao::DaSecao(g);
        EXPECT_NEAR(perfil.Area(), props.AreaConcreto, 1e-9);
        // For type 4 CentroGravidade is taken as the depth from the upper face; for the others it
        // is measured from the lower face, hence H minus it.
        const double profundidade = g.TipoSecao == 4 ? props.CentroGravidade : g.H - props.CentroGravidade;
        EXPECT_NEAR(perfil.ProfundidadeCentroide(), profundidade, 1e-9);
        // Mirroring keeps the area and moves the centroid depth to H minus it.
        auto espelho = perfil.Espelhado();
        EXPECT_NEAR(espelho.Area(), perfil.Area(), 1e-9);
        EXPECT_NEAR(espelho.ProfundidadeCentroide(), g.H - profundidade, 1e-9);
    }
}

TEST(PerfilSecao, BlocoDaTSobMomentoNegativoCresceDaAlma) {
    auto g = SecaoT();
    auto perfil = PerfilSecao::DaSecao(g).Espelhado();
    double area = 0, momento = 0;
    perfil.Bloco(10, area, momento);
    // 10 cm of the 12 cm web gives 120 cm^2, and its moment about the face is 120 x 5 = 600.
    EXPECT_NEAR(area, 120, 1e-12); // 10 cm of the 12 cm web
    EXPECT_NEAR(momento, 600, 1e-12);
    perfil.Bloco(40, area, momento); // web 38, then 2 of the underside (12 -> 40 over 4)
    // Over the last 2 cm the width grows from 12 at depth 38 to 12 + 28 x 2 / 4 = 26, a trapezoid
    // of 38 cm^2 added to 456.
    EXPECT_NEAR(area, 38 * 12 + (12 + 26) / 2.0 * 2, 1e-12);
}

namespace {

// Independent resistance of a section with two steel layers: the width of the outline is sampled
// along the depth, the strain field follows the pivots (10 per mille in the steel, 3.5 at the
// compressed face, 2 at 3/7 of the height) and the axis is found by bisection on the normal force.
struct Resistencia {
    std::function<double(double)> largura; // width at a depth from the compressed face
    // H is the total depth and c the cover, the depth of each steel layer from its face.
    double H, c;
    const Materiais* m;
    double area = 0, centro = 0; // from the compressed face

    // Midpoint rule over 20000 strips; it must run before Bloco and Esforcos, which take moments
    // about centro.
    void Prepara() {
        const int n = 20000;
        double a = 0, s = 0;
        for (int i = 0; i < n; ++i) {
            const double y = (i + 0.5) * H / n, w = largura(y) * H / n;
            a += w;
            s += w * y;
        }
        area = a;
        centro = s / a;
    }
    // Force of a uniform block of depth y at TensaoConcreto, with its moment about the centroid
    // positive when the block lies above it.
    double Bloco(double y, double& momentoCentro) const {
        const int n = 20000;
        // A block deeper than the section is cut to the whole section.
        y = std::min(y, H);
        double f = 0, mc = 0;
        for (int i = 0; i < n; ++i) {
            const double z = (i + 0.5) * y / n, w = largura(z) * y / n;
            f += w;
            mc += w * (centro - z);
        }
        momentoCentro = mc * m->TensaoConcreto;
        return f * m->TensaoConcreto;
    }
    // Normal force and moment about the centroid (compression positive) for an axis at x.
    void Esforcos(double x, double asTracionada, double asComprimida, double& n, double& mCentro) const {
        // d is the depth of the tension layer from the compressed face.
        const double d = H - c;
        double et, ec;
        // At x = 3.5 / 13.5 d the lines through -10 at the steel and 3.5 at the face meet;
        // shallower axes pivot on the steel: for d = 46, x = 11.93 cm.
        if (x <= 3.5 / 13.5 * d) {
            et = -10;
            ec = 10 * (x - c) / (d - x);
        } else if (x <= H) {
            et = 3.5 * (x - d) / x;
            ec = 3.5 * (x - c) / x;
        } else {
            // Beyond the height the strain is 2 at 3/7 H from the face; as x grows k(x - y) tends
            // to 2 everywhere.
            const double k = 2 / (x - 3.0 / 7 * H);
            et = k * (x - d);
            ec = k * (x - c);
        }
        double mb = 0;
        const double nb = Bloco(0.8 * x, mb);
        const double st = TensaoAco(et, *m), sc = TensaoAco(ec, *m);
        n = nb + asTracionada * st + asComprimida * sc;
        mCentro = mb + asComprimida * sc * (centro - c) - asTracionada * st * (d - centro);
    }
    // Moment the section carries about its centroid under the normal force nd.
    double MomentoResistente(double nd, double asTracionada, double asComprimida) const {
        // The bounds run from an axis at the face to one far below it, where the strain is nearly
        // uniform; 200 halvings close the interval.
        double lo = 1e-6, hi = 1000 * H, n = 0, mr = 0;
        for (int i = 0; i < 200; ++i) {
            const double x = (lo + hi) / 2;
            Esforcos(x, asTracionada, asComprimida, n, mr);
            (n < nd ? lo : hi) = x;
        }
        Esforcos((lo + hi) / 2, asTracionada, asComprimida, n, mr);
        return mr;
    }
};

double LarguraT(const GeometriaSecaoDados& g, double y) { // from the upper face
    const double hm = g.H - g.Hi2 - g.Hi1;
    if (y < g.Hi1) return g.B1;
    // Between flange and web the width tapers linearly over hm.
    if (y < g.Hi1 + hm) return g.B1 + (g.Bw - g.B1) * (y - g.Hi1) / hm;
    return g.Bw;
}

double LarguraTAssimetrica(const GeometriaSecaoDados& g, double y) {
    const double m1 = g.AlturaMesa1, m2 = g.AlturaMesa2;
    if (y < g.Hi1) return g.B1;
    if (y < m1) return g.B1 + (g.Bw - g.B1) * (y - g.Hi1) / (m1 - g.Hi1);
    if (y < g.H - m2) return g.Bw;
    // Lower haunch: width grows from Bw at H - AlturaMesa2 to B2 at H - Hi2.
    if (y < g.H - g.Hi2) return g.Bw + (g.B2 - g.Bw) * (y - (g.H - m2)) / (m2 - g.Hi2);
    return g.B2;
}

void VerificaResistencia(const GeometriaSecaoDados& modelo, std::function<double(const GeometriaSecaoDados&, double)> w,
                         bool positivo, std::string& regioes) {
    auto m = teste::Materiais25();
    const double c = 4;
    Resistencia r;
    r.H = modelo.H;
    r.c = c;
    r.m = &m;
    // Under negative moment the lower face is compressed, so depth y from it is depth H - y from
    // the upper face.
    r.largura = positivo ? std::function<double(double)>([&](double y) { return w(modelo, y); })
                         : std::function<double(double)>([&](double y) { return w(modelo, modelo.H - y); });
    r.Prepara();
    const double ac = r.area, sc = m.TensaoConcreto;
    const double pares[][2] = {{-0.3, 0.02}, {-0.15, 0.06}, {-0.05, 0.12}, {0, 0.05},   {0, 0.15},
                               {0.2, 0.12},  {0.2, 0.3},    {0.5, 0.1},    {0.6, 0.25}, {1.1, 0.05},
                               {1.1, 0.15},  {1.3, 0.02},   {0.8, 0.4},    {-0.1, 0.3}};
    for (const auto& p : pares) {
        auto g = modelo;
        DimensionamentoSecao d(g, m, {p[0], p[1], positivo, c});
        d.Dimensionar();
        SCOPED_TRACE(testing::Message() << "nu " << p[0] << " mu " << p[1] << " regiao " << d.RegiaoDimensionamento);
        // The sampled area agrees with the engine's to 0.1 percent.
        EXPECT_NEAR(d.AreaConcreto, ac, 1e-3 * ac);
        if (d.RegiaoDimensionamento == 'O') continue;
        regioes += d.RegiaoDimensionamento;
        // Relative values are scaled back: nd = nu x sigma_c x Ac and md = mu x sigma_c x Ac x H.
        const double nd = p[0] * sc * ac, md = p[1] * sc * ac * modelo.H;
        if (d.RegiaoDimensionamento == 'A' || d.RegiaoDimensionamento == 'E') {
            // Uniform strain: the block is the whole section or nothing, both layers at one stress.
            const double s = d.RegiaoDimensionamento == 'A' ? m.TensaoAco2 : -m.Fyd;
            const double bloco = d.RegiaoDimensionamento == 'A' ? sc * ac : 0;
            EXPECT_NEAR(bloco + (d.AsTracionada + d.AsComprimida) * s, nd, 1e-6 * sc * ac);
            // Moment about the centroid of the two layers at one stress, with the compressed layer
            // at c and the other at H - c.
            const double mr = d.AsComprimida * s * (r.centro - c) - d.AsTracionada * s * (modelo.H - c - r.centro);
            EXPECT_NEAR(mr, md, 1e-6 * sc * ac * modelo.H);
            continue;
        }
        // A negative area, beyond rounding, would not be a design.
        EXPECT_GE(d.AsTracionada, -1e-9);
        EXPECT_GE(d.AsComprimida, -1e-9);
        const double mr = r.MomentoResistente(nd, d.AsTracionada, d.AsComprimida);
        // The searches stop within their tolerance: the moment agrees to about 1e-4.
        EXPECT_NEAR(mr / md, 1.0, 1e-3);
    }
}

} // namespace

TEST(DimensionarSecao, SecaoTSobMomentoNegativoResisteAoEsforco) {
    std::string regioes;
    VerificaResistencia(SecaoT(), LarguraT, false, regioes);
    // Each letter must appear among the regions met, so the pairs keep exercising every branch of
    // the design.
    for (char r : std::string("BCDE")) EXPECT_NE(regioes.find(r), std::string::npos) << r << " em " << regioes;
}

TEST(DimensionarSecao, SecaoTSobMomentoPositivoResisteAoEsforco) {
    std::string regioes;
    VerificaResistencia(SecaoT(), LarguraT, true, regioes);
    for (char r : std::string("CDE")) EXPECT_NE(regioes.find(r), std::string::npos) << r << " em " << regioes;
}

TEST(DimensionarSecao, SecaoTAssimetricaNosDoisSentidosResisteAoEsforco) {
    for (bool positivo : {true, false}) {
        std::string regioes;
        VerificaResistencia(SecaoTAssimetrica(), LarguraTAssimetrica, positivo, regioes);
        for (char r : std::string("CDE")) EXPECT_NE(regioes.find(r), std::string::npos) << r << " em " << regioes;
    }
}

TEST(DimensionarSecao, MomentoNegativoDaTUsaBracosDaFaceInferior) {
    auto m = teste::Materiais25();
    auto g = SecaoT();
    auto props = g;
    PropriedadesSecao(props, 3);
    const double ycg = props.CentroGravidade; // above the lower face
    DimensionamentoSecao neg(g, m, {0.1, 0.1, false, 4});
    neg.PreparaGeometria();
    // Under negative moment the levers come from the lower face: EtaS is ycg / H and E1, E2 are
    // the layer distances to the centroid over H.
    EXPECT_NEAR(neg.EtaS, ycg / 50, 1e-12);
    EXPECT_NEAR(neg.E1, (50 - ycg - 4) / 50, 1e-12);
    EXPECT_NEAR(neg.E2, (ycg - 4) / 50, 1e-12);
    auto g2 = SecaoT();
    DimensionamentoSecao pos(g2, m, {0.1, 0.1, true, 4});
    pos.PreparaGeometria();
    EXPECT_NEAR(pos.EtaS, (50 - ycg) / 50, 1e-12);
    // Positive moment swaps the two layer arms.
    EXPECT_NEAR(pos.E1, neg.E2, 1e-12);
    EXPECT_NEAR(pos.E2, neg.E1, 1e-12);
}

TEST(DimensionarSecao, ErrosAritmeticosDaSecao) {
    auto m = teste::Materiais25();
    // A height of zero makes the relative values divide by zero, which is refused with
    // DivisaoPorZero.
    auto semAltura = Retangulo(20, 0);
    try {
        DimensionarSecao(semAltura, m, {0.1, 0.1, true, 4});
        FAIL();
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::DivisaoPorZero);
    }
    // A cover of half the height leaves no lever arm between the layers.
    auto g = Retangulo(20, 40);
    try {
        DimensionarSecao(g, m, {0.3, 0.25, true, 20});
        FAIL();
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::DivisaoPorZero);
    }
}

TEST(DimensionarSecao, BuscaSemRaizTerminaComErro) {
    auto m = teste::Materiais25();
    for (int busca = 0; busca < 2; ++busca) {
        auto g = SecaoT();
        // The direct searches need the geometry prepared first, as Dimensionar would do.
        DimensionamentoSecao d(g, m, {0.5, 0.1, false, 4});
        d.PreparaGeometria();
        try {
            // Targets beyond what any block of the section reaches.
            if (busca == 0) d.ProcurarLinhaNeutraB(10);
            else d.ProcurarLinhaNeutraD(10);
            FAIL();
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, ErroLinhaNeutra);
            // The description names the neutral axis so the user sees which search failed.
            EXPECT_NE(e.Descricao.find("linha neutra"), std::string::npos);
        }
        // A search with no root gives up within a bounded number of evaluations instead of
        // looping.
        EXPECT_LT(d.Avaliacoes, 100);
    }
}
