// The section at a position along the calculation's pieces: which segment holds a position (stored
// order, zero-length rows, downward column rows, the 15-digit position), how the section is built
// from the segment's end rows, the short form-work failure, and the per-piece cache.
#include "base/erro.h"
#include "base/numeros.h"
#include "data/propriedades_secao.h"
#include "data/secao_posicao.h"
#include "programa_teste.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <limits>
#include <vector>

using namespace vendrix;
using teste::LinhaSecao;

namespace {

// A column like the screen's default (800 cm: rectangle 35 x 25 on top, double T below) and a beam
// whose segments are those of the default V002 rafter.
struct Portico : teste::ProgramaTeste {
    std::int32_t pilar = 0, viga = 0;
    double T = 0; // end of the rafter's first segment
    Portico() {
        pilar = NovaForma("P1", 0, "P001.vec");
        Secao(pilar, {1, 1, 35, 25});
        Secao(pilar, {2, 2, 35, 25, 0, 5, 5.5, 0, 17.007947, 0, 0});
        Segmento(pilar, 0, -76.9, 1, 1);
        Segmento(pilar, -76.9, -800, 2, 2);

        viga = NovaForma("V1", 1, "V002.vec");
        Secao(viga, {1, 1, 9.5, 25});
        Secao(viga, {2, 1, 23.749962, 25});
        Secao(viga, {3, 1, 28.436897, 25});
        Secao(viga, {4, 1, 46.0873, 25});
        Secao(viga, {5, 3, 30, 25, 9, 9, 8, 21, 86.423666, 8.130102, 88.636072});
        Secao(viga, {6, 3, 30, 25, 9, 9, 8, 21, 86.423666, 8.130102, 88.636072});
        const double a = 11.3099 * Pi / 180, hr = 46.0873 - std::sin(a) * 90, c = std::cos(a) * 90;
        T = std::tan(a) * hr;
        Segmento(viga, T - 76, T, 1, 2);
        Segmento(viga, T, c, 3, 4);
        Segmento(viga, c, c + 53.66, 4, 5);
        Segmento(viga, c + 53.66, c + 53.66 + 679.62, 5, 6);

        ctx.CalculoAtual.CodigoPilar = pilar;
        ctx.CalculoAtual.CodigoViga = viga;
        ctx.CalculoAtual.PeDireito = 6;
    }
    const GeometriaSecaoDados& g() const { return ctx.Forma.GeometriaSecao; }
};

} // namespace

TEST(PosicaoCriterio, QuinzeAlgarismosEDezCasas) {
    EXPECT_EQ(PosicaoCriterio(5.687362809291797), 5.6873628092918);
    EXPECT_EQ(PosicaoCriterio(250.5), 250.5);
    EXPECT_EQ(PosicaoCriterio(-76.9), -76.9);
    EXPECT_EQ(ArredondaDezCasas((5.231 - 6) * 100), -76.9);
    EXPECT_EQ(ArredondaDezCasas(0.000000000049999), 0.0);
    // The locale's comma never reaches the comparison.
    DefineSeparadorDecimal(',');
    EXPECT_EQ(PosicaoCriterio(123.45), 123.45);
}

// The comparison value is the number the 15-digit text of the position reads as, for any position.
TEST(PosicaoCriterio, OMesmoNumeroQueOTextoDeQuinzeAlgarismos) {
    std::vector<double> casos{0.0, -0.0, 1e-300, -1e-300, 4.9e-324, 1e300, -1e300, 1.7976931348623157e308,
                              0.1, 0.3, 1.0 / 3, 2.0 / 3, 599.99999999999989, 600.00000000000011, 76.900000000000006,
                              123456789012345678.0, 9.9999999999999995e14, 9.99999999999999e-6, 1e15, 1e-5,
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    double x = 0.7;
    for (int i = 0; i < 2000; ++i) {
        x = std::fmod(x * 7919.123456789 + 0.5772156649, 1000.0);
        casos.push_back(i % 2 ? x : -x / (1 + i % 7));
    }
    // The text read as the C library reads it under the C locale, whatever the locale of the test.
    const locale_t localidadeC = newlocale(LC_ALL_MASK, "C", nullptr);
    ASSERT_NE(localidadeC, locale_t{});
    for (double c : casos) {
        const double esperado = strtod_l(TextoNumeroPonto(c).c_str(), nullptr, localidadeC);
        const double obtido = PosicaoCriterio(c);
        EXPECT_EQ(obtido, esperado) << c;
    }
    freelocale(localidadeC);
    EXPECT_TRUE(std::isnan(PosicaoCriterio(std::numeric_limits<double>::quiet_NaN())));
}

TEST(InerciaNaPosicao, PilarDeCimaParaBaixo) {
    Portico p;
    // The top station maps to 0, held by the first row although its Fim lies below its Inicio.
    double i = InerciaNaPosicao(p.ctx, 6.0, 0);
    EXPECT_EQ(p.ctx.Forma.CodigoPecaAtual, p.pilar);
    EXPECT_EQ(p.g().TipoSecao, 1);
    EXPECT_NEAR(i, 25 * std::pow(35.0, 3) / 12 / 1e8, 1e-15);
    // The boundary (computed with rounding noise) is held by both rows: the first stored wins.
    InerciaNaPosicao(p.ctx, 6 - 0.769, 0);
    EXPECT_EQ(p.g().TipoSecao, 1);
    InerciaNaPosicao(p.ctx, 6 - 0.77, 0);
    EXPECT_EQ(p.g().TipoSecao, 2);
    // The base station: 600 cm down.
    InerciaNaPosicao(p.ctx, 0, 0);
    EXPECT_EQ(p.g().TipoSecao, 2);
    EXPECT_NEAR(p.g().AlturaMesa1, 5.5 + 10 * std::tan(17.007947 * Pi / 180), 1e-12);
    EXPECT_EQ(p.ctx.ErroCalculo, Falso);
}

TEST(InerciaNaPosicao, PosicaoEscritaComQuinzeAlgarismosDecideOSegmento) {
    Portico p;
    // The rafter's station 0 of a V002 beam is taken at the end of its first segment. Written with 15
    // digits that position lies just beyond the stored end, in the second segment: section 3, not 2.
    EXPECT_DOUBLE_EQ(FimPrimeiroSegmentoPositivo(p.ctx, p.viga), p.T);
    InerciaNaPosicao(p.ctx, p.T / 100, 1);
    EXPECT_NEAR(p.g().H, 28.436897, 1e-6);
    SecaoNaPosicao(p.ctx, p.T, 1); // the design run's twin (viga code set by the caller)
    EXPECT_NEAR(p.g().H, 28.436897, 1e-6);
}

TEST(InerciaNaPosicao, PontasDasLinhas) {
    teste::ProgramaTeste t;
    auto p = t.NovaForma("P", 0, "P001.vec");
    t.Secao(p, {1, 1, 30, 20});
    t.Segmento(p, 0, -50, 1, 1);
    auto v = t.NovaForma("V", 1, "V001.vec");
    t.Secao(v, {1, 1, 30, 20});
    t.Segmento(v, 10, 100, 1, 1);
    auto& c = t.ctx.CalculoAtual;
    c.CodigoPilar = p, c.CodigoViga = v, c.PeDireito = 0.5;
    // A downward column row holds its top, its middle and its foot.
    for (double altura : {0.5, 0.25, 0.0}) EXPECT_NEAR(InerciaNaPosicao(t.ctx, altura, 0), 20 * 27000.0 / 12 / 1e8, 1e-15);
    EXPECT_EQ(t.ctx.ErroCalculo, Falso);
    // A beam whose first row begins beyond 0 does not hold position 0.
    EXPECT_EQ(InerciaNaPosicao(t.ctx, 0, 1), 1.0);
    EXPECT_EQ(t.ctx.CodigoErro, 1);
    EXPECT_EQ(t.ctx.Forma.TextoPeca, "da viga");
}

TEST(InerciaNaPosicao, MesmoTipoNasDuasPontas) {
    teste::ProgramaTeste t;
    auto v = t.NovaForma("V", 1, "V001.vec");
    t.Secao(v, {1, 2, 40, 30, 7, 10, 5, 2, 90, 1, 2});
    t.Secao(v, {2, 2, 20, 10, 3, 6, 4, 6, 45, 5, 6});
    t.Segmento(v, 0, 100, 1, 2);
    t.ctx.CalculoAtual.CodigoViga = v;
    InerciaNaPosicao(t.ctx, 0.25, 1);
    const auto& g = t.ctx.Forma.GeometriaSecao;
    EXPECT_EQ(g.TipoSecao, 2);
    EXPECT_DOUBLE_EQ(g.H, 35);
    EXPECT_DOUBLE_EQ(g.B1, 25);
    EXPECT_DOUBLE_EQ(g.B2, 6);
    EXPECT_DOUBLE_EQ(g.Hi2, 3);
    EXPECT_EQ(g.Bw, 6);   // end row
    EXPECT_EQ(g.Hi1, 4);  // end row
    EXPECT_EQ(g.Ang1, 90); // start row
    EXPECT_EQ(g.Ang2, 1);
    EXPECT_EQ(g.Ang3, 2);
    EXPECT_DOUBLE_EQ(g.AlturaMesa1, 4 + (25 - 6) / 2.0); // vertical: no tangent
    EXPECT_NEAR(g.AreaConcreto, 35 * 25 - (35 - 4 - g.AlturaMesa1) * (25 - 6), 1e-9);
}

TEST(InerciaNaPosicao, RetanguloParaTComAfinamentoDaMesa) {
    Portico p;
    const auto c = std::cos(11.3099 * Pi / 180) * 90; // start of segment 4 -> 5
    auto mara = [&](double valor) {
        p.ctx.BancoDados->Execute("UPDATE Elementos SET Mara = ? WHERE CodigoPeca = ?",
                                  {valor, static_cast<long long>(p.ctx.CalculoAtual.CodigoViga)});
    };
    mara(c + 20);
    // The Mara a sketch on screen last worked out is not the stored form-work's: the lookup takes
    // the stored one.
    p.ctx.Forma.MaraPeca = 3 * c;
    auto& g = p.ctx.Forma.GeometriaSecao;
    g.AlturaMesa1 = 77; // left as it was: the T formulas do not use it

    InerciaNaPosicao(p.ctx, (c - 1e-9) / 100, 1);
    EXPECT_EQ(g.TipoSecao, 1);
    SecaoNaPosicao(p.ctx, c + 1e-9, 1);
    EXPECT_EQ(g.TipoSecao, 3);
    EXPECT_NEAR(g.Hi1, 28.436897, 1e-6); // full depth of section 3 at the segment's start

    g.AlturaMesa1 = 77;
    InerciaNaPosicao(p.ctx, (c + 10) / 100, 1);
    EXPECT_EQ(g.TipoSecao, 3);
    EXPECT_NEAR(g.Hi1, (28.436897 + 8) / 2, 1e-6); // half way to the Mara point
    EXPECT_NEAR(g.H, InterpolarMedida(10, 53.66, 46.0873, 30), 1e-9);
    EXPECT_EQ(g.Bw, 9);
    EXPECT_EQ(g.AlturaMesa1, 77);
    InerciaNaPosicao(p.ctx, (c + 30) / 100, 1);
    EXPECT_EQ(g.Hi1, 8); // beyond the Mara point
    // Without a Mara point beyond the start, no taper.
    mara(0);
    p.ctx.Forma.MaraPeca = c + 20;
    InerciaNaPosicao(p.ctx, (c + 1) / 100, 1);
    EXPECT_EQ(g.Hi1, 8);
}

TEST(InerciaNaPosicao, SemSecao3OAfinamentoPartedaAlturaDoInicio) {
    teste::ProgramaTeste t;
    auto v = t.NovaForma("V", 1, "V002.vec");
    t.Secao(v, {4, 1, 46, 25});
    t.Secao(v, {5, 3, 30, 25, 9, 9, 8, 21, 86.423666, 8.130102, 88.636072});
    t.Segmento(v, 100, 200, 4, 5);
    t.ctx.CalculoAtual.CodigoViga = v;
    t.ctx.BancoDados->Execute("UPDATE Elementos SET Mara = 120 WHERE CodigoPeca = ?", {static_cast<long long>(v)});
    InerciaNaPosicao(t.ctx, 1.0, 1);
    EXPECT_EQ(t.ctx.Forma.GeometriaSecao.Hi1, 46);
    InerciaNaPosicao(t.ctx, 1.1, 1);
    EXPECT_NEAR(t.ctx.Forma.GeometriaSecao.Hi1, 27, 1e-9);
}

TEST(InerciaNaPosicao, OutraMudancaDeTipoTomaASecaoDoFim) {
    teste::ProgramaTeste t;
    auto v = t.NovaForma("V", 1, "V002.vec");
    t.Secao(v, {5, 3, 30, 25, 9, 9, 8, 21, 86.423666, 8.130102, 88.636072});
    t.Secao(v, {6, 1, 20, 15});
    t.Secao(v, {7, 2, 40, 30, 0, 6, 5, 0, 20, 0, 0});
    t.Segmento(v, 0, 100, 5, 6); // T to rectangle
    t.Segmento(v, 100, 200, 6, 7); // rectangle to double T
    auto p = t.NovaForma("P", 0, "P001.vec");
    t.Secao(p, {1, 1, 60, 50});
    t.Segmento(p, 0, -800, 1, 1);
    t.ctx.CalculoAtual.CodigoViga = v;
    t.ctx.CalculoAtual.CodigoPilar = p;
    t.ctx.CalculoAtual.PeDireito = 6;

    InerciaNaPosicao(t.ctx, 3, 0); // the column's section stands in GeometriaSecao
    double i = InerciaNaPosicao(t.ctx, 0.5, 1);
    const auto& g = t.ctx.Forma.GeometriaSecao;
    EXPECT_EQ(g.TipoSecao, 1);
    EXPECT_DOUBLE_EQ(g.H, 25);
    EXPECT_DOUBLE_EQ(g.B1, 20);
    EXPECT_NEAR(i, 20 * std::pow(25.0, 3) / 12 / 1e8, 1e-15);

    InerciaNaPosicao(t.ctx, 1.5, 1);
    EXPECT_EQ(g.TipoSecao, 2);
    EXPECT_DOUBLE_EQ(g.H, 30);
    EXPECT_DOUBLE_EQ(g.B1, 22.5);
    EXPECT_EQ(g.Bw, 6);
    EXPECT_EQ(g.Hi1, 5);
    EXPECT_NEAR(g.AlturaMesa1, 5 + (22.5 - 6) / 2 * std::tan(20 * Pi / 180), 1e-12);
}

TEST(InerciaNaPosicao, FormaMenorQueAPeca) {
    Portico p;
    p.ctx.CalculoAtual.PeDireito = 9; // the base lies 900 cm down, the form-work ends at 800
    EXPECT_EQ(InerciaNaPosicao(p.ctx, 9, 0), 25 * std::pow(35.0, 3) / 12 / 1e8);
    auto antes = p.g();
    EXPECT_EQ(InerciaNaPosicao(p.ctx, 0, 0), 1.0);
    EXPECT_EQ(p.ctx.CodigoErro, 1);
    EXPECT_EQ(p.ctx.ErroCalculo, Verdadeiro);
    EXPECT_EQ(p.ctx.Forma.TextoPeca, "do pilar");
    EXPECT_EQ(p.g().H, antes.H);
    EXPECT_EQ(p.g().MomentoInercia, antes.MomentoInercia);
    // A later success clears nothing; a beam failure names the beam.
    InerciaNaPosicao(p.ctx, 1, 1);
    EXPECT_EQ(p.ctx.CodigoErro, 1);
    EXPECT_EQ(p.ctx.ErroCalculo, Verdadeiro);
    EXPECT_EQ(p.ctx.Forma.TextoPeca, "do pilar"); // the successful beam call does not rename it
    EXPECT_EQ(InerciaNaPosicao(p.ctx, 9, 1), 1.0);
    EXPECT_EQ(p.ctx.Forma.TextoPeca, "da viga");
    // Before the first segment of the beam.
    EXPECT_EQ(InerciaNaPosicao(p.ctx, -1, 1), 1.0);
    EXPECT_TRUE(p.dialogos.Mostradas.empty());
}

TEST(SecaoNaPosicao, FormaMenorMostraAMensagemENaoMudaASecao) {
    Portico p;
    p.ctx.Forma.CodigoPecaAtual = p.pilar;
    p.ctx.CalculoAtual.PeDireito = 9;
    ASSERT_TRUE(SecaoNaPosicao(p.ctx, 900, 0));
    auto antes = p.g();
    EXPECT_FALSE(SecaoNaPosicao(p.ctx, 0, 0));
    EXPECT_FALSE(SecaoNaPosicao(p.ctx, 50, 0));
    ASSERT_EQ(p.dialogos.Mostradas.size(), 2u);
    const auto& m = p.dialogos.Mostradas[0];
    EXPECT_EQ(m.Titulo, "Fôrma menor que o tamanho da peça");
    EXPECT_EQ(m.Texto, "A fôrma do pilar é menor do que a peça que será fabricada.\r\n"
                       "Procure corrigir a correspondente fôrma no cadastro de fôrmas");
    EXPECT_EQ(m.Icone, Icone::Informacao);
    EXPECT_EQ(p.g().H, antes.H);
    EXPECT_EQ(p.g().TipoSecao, antes.TipoSecao);
    EXPECT_EQ(p.ctx.ErroCalculo, Falso);
    EXPECT_EQ(p.ctx.CodigoErro, 0);
}

TEST(InerciaNaPosicao, LinhasDeComprimentoNuloNaoSaoUsadas) {
    teste::ProgramaTeste t;
    auto v = t.NovaForma("V", 1, "V001.vec");
    t.Secao(v, {1, 1, 12, 10});
    t.Secao(v, {2, 1, 35, 25});
    t.Segmento(v, 0, 0, 1, 1);
    t.Segmento(v, 0, 50, 2, 2);
    t.Segmento(v, 80, 80, 1, 1);
    t.ctx.CalculoAtual.CodigoViga = v;
    InerciaNaPosicao(t.ctx, 0, 1);
    EXPECT_EQ(t.ctx.Forma.GeometriaSecao.H, 35);
    EXPECT_EQ(t.ctx.ErroCalculo, Falso);
    EXPECT_EQ(InerciaNaPosicao(t.ctx, 0.8, 1), 1.0); // only a zero-length row holds it
    EXPECT_EQ(t.ctx.CodigoErro, 1);
}

TEST(InerciaNaPosicao, SecaoAusenteEFalhaDeclarada) {
    teste::ProgramaTeste t;
    auto v = t.NovaForma("V", 1, "V001.vec");
    t.Secao(v, {1, 1, 12, 10});
    t.Segmento(v, 0, 50, 1, 2);
    t.Segmento(v, 50, 60, 3, 3);
    t.ctx.CalculoAtual.CodigoViga = v;
    // The message names the form-work and the section to mend in the catalogue.
    struct { double pos; const char* texto; } casos[] = {
        {0.25, "Não encontrei secao para pegar dados: a fôrma \"V\" não tem a seção 2."},
        {0.55, "Não encontrei secao para pegar dados: a fôrma \"V\" não tem a seção 3."},
    };
    for (const auto& c : casos) {
        try {
            InerciaNaPosicao(t.ctx, c.pos, 1);
            FAIL() << c.pos;
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, NumeroErro::SemRegistroAtual);
            EXPECT_EQ(e.Descricao, c.texto);
        }
    }
}

TEST(CacheSecoes, UmaLeituraPorPecaESegueAsAlteracoes) {
    Portico p;
    for (int k = 0; k <= 38; ++k) {
        InerciaNaPosicao(p.ctx, k * 6.0 / 38, 0);
        InerciaNaPosicao(p.ctx, k * 8.0 / 38, 1);
    }
    ASSERT_TRUE(p.ctx.CacheSecoes);
    EXPECT_EQ(p.ctx.CacheSecoes->Leituras, 2);

    // A change written through the program's connection is seen by the next lookup.
    p.ctx.BancoDados->Execute("UPDATE Secoes SET H = 50 WHERE CodigoPeca = ? AND NumeroSecao = 1",
                              {static_cast<long long>(p.pilar)});
    InerciaNaPosicao(p.ctx, 6, 0);
    EXPECT_EQ(p.g().H, 50);
    InvalidaCacheSecoes(p.ctx);
    EXPECT_FALSE(p.ctx.CacheSecoes);
    InerciaNaPosicao(p.ctx, 6, 0);
    EXPECT_EQ(p.ctx.CacheSecoes->Leituras, 1);
}

TEST(FimPrimeiroSegmentoPositivo, ZeroSemSegmento) {
    teste::ProgramaTeste t;
    auto v = t.NovaForma("V", 1, "V003.vec");
    EXPECT_EQ(FimPrimeiroSegmentoPositivo(t.ctx, v), 0);
    t.Segmento(v, -90, 0, 1, 2);
    t.Segmento(v, 0, 12.5, 2, 2);
    EXPECT_EQ(FimPrimeiroSegmentoPositivo(t.ctx, v), 12.5);
}
