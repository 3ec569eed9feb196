// Number conventions: rounding, display patterns, plain number text, parsing, checked arithmetic.
#include "base/erro.h"
#include "base/numeros.h"
#include "support/localidades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vendrix;
using vendrix::teste::EmCadaLocalidade;

// Every text below is the program's own: the same whatever locale the process runs in, the user's
// Brazilian desktop (decimal comma) included.

TEST(Arredondamento, MeioParaPar) {
    struct { double x, esperado; } casos[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (auto c : casos) EXPECT_EQ(ArredondaPar(c.x), c.esperado) << c.x;
}

TEST(Arredondamento, InteirosDe16e32BitsEstouram) {
    EXPECT_EQ(ParaInteiro16(32767.4), 32767);
    EXPECT_EQ(ParaInteiro16(-32768.0), -32768);
    try {
        ParaInteiro16(32767.5); // rounds to 32768
        FAIL();
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, 6);
    }
    EXPECT_THROW(ParaInteiro32(3e9), ErroExecucao);
    EXPECT_THROW(ParaInteiro16(std::nan("")), ErroExecucao);
}

TEST(Formata, Padroes) {
    DefineSeparadorDecimal(',');
    struct { double x; const char* padrao; const char* esperado; } casos[] = {
        {0, "#", ""},          {0.4, "#", ""},         {2.5, "#", "2"},        {1234.5, "#", "1234"},
        {-2.5, "#", "-2"},     {0.5, "#.0", ",5"},     {12.34, "#.0", "12,3"}, {12.35, "#.0", "12,4"},
        {3, "#.00", "3,00"},   {0.456, "#.00", ",46"}, {3, "#.##", "3,"},      {1.5, "#.##", "1,5"},
        {0.25, "#.##", ",25"}, {1, "0.##", "1,"},      {0.5, "0.##", "0,5"},   {0.004, "0.00", "0,00"},
        {2.675, "0.00", "2,68"}, {99.95, "###.0", "100,0"}, {35, "###.0", "35,0"}, {-0.001, "0.00", "0,00"},
        {1.005, "0.00", "1,01"}, {9.999, "0", "10"},    {7, "0", "7"},
    };
    EmCadaLocalidade([&] {
        for (auto c : casos) EXPECT_EQ(Formata(c.x, c.padrao), c.esperado) << c.x << " " << c.padrao;
    });
}

// A figure and its bound gain decimals until they show their difference, and only then; outside
// the edge each keeps its own pattern (a bound written in full where its pattern is empty).
TEST(TextosDoVeredito, DecimaisAteMostrarADiferenca) {
    DefineSeparadorDecimal(',');
    struct {
        const char* nome;
        double valor, limite;
        const char *padrao, *padraoLimite;
        const char *textoValor, *textoLimite;
    } casos[] = {
        // A deflection against the allowed one.
        {"L/427 just over", 3.7474, 3.7471, "#.0", "#.0", "3,7474", "3,7471"},
        {"L/246 just over", 8.1463, 8.1301, "#.0", "#.0", "8,15", "8,13"},
        {"the summary's pattern", 3.7474, 3.7471, "0.00", "0.00", "3,7474", "3,7471"},
        {"just under, a trailing zero kept", 3.7470, 3.7471, "#.0", "#.0", "3,7470", "3,7471"},
        {"already apart", 3.8, 3.7, "#.0", "#.0", "3,8", "3,7"},
        {"rounded apart", 2.96, 2.94, "#.0", "#.0", "3,0", "2,9"},
        {"equal", 3.7, 3.7, "#.0", "#.0", "3,7", "3,7"},
        {"below one", 0.0504, 0.0501, "#.0", "#.0", ",0504", ",0501"},
        {"a whole pattern", 12.4, 12.3, "#", "#", "12,4", "12,3"},
        {"alike in fifteen digits", std::nextafter(1.0, 2.0), 1.0, "#.0", "#.0", "1,0", "1,0"},
        // A tie rod's safety factor against its minimum: the summary and the report write both alike,
        // the error box and the frame sheet write the minimum in full.
        {"summary, just under", 1.9989, 2, "0.00", "0.00", "1,999", "2,000"},
        {"summary, just over", 2.004, 2, "0.00", "0.00", "2,004", "2,000"},
        {"summary, apart", 1.5, 2, "0.00", "0.00", "1,50", "2,00"},
        {"report, just under", 1.9989, 2, "#.00", "#.00", "1,999", "2,000"},
        {"report, equal", 2, 2, "#.00", "#.00", "2,00", "2,00"},
        {"box, just under", 1.9989, 2, "0.##", "", "1,999", "2,000"},
        {"box, just under 1.8", 1.7999, 1.8, "0.##", "", "1,7999", "1,8000"},
        {"box, apart", 1.95, 2, "0.##", "", "1,95", "2"},
        {"box, a whole coefficient", 1.0, 1.8, "0.##", "", "1,", "1,8"},
        {"sheet, just over", 2.004, 2, "#.00", "", "2,004", "2,000"},
        {"sheet, apart", 2.5, 1.5, "#.00", "", "2,50", "1,5"},
        {"sheet, equal", 2, 2, "#.00", "", "2,00", "2"},
        {"sheet, a minimum off the pattern's places", 2.126, 2.128, "#.00", "", "2,126", "2,128"},
        {"sheet, the minimum's own places apart", 2.1249, 2.125, "#.00", "", "2,12", "2,125"},
    };
    EmCadaLocalidade([&] {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            const auto [valor, limite] = TextosDoVeredito(c.valor, c.limite, c.padrao, c.padraoLimite);
            EXPECT_EQ(valor, c.textoValor);
            EXPECT_EQ(limite, c.textoLimite);
        }
    });
}

// A whole number is the value itself rounded, halves to even; never its 15-digit text rounded again.
TEST(TextoInteiro, ValorArredondadoMeioParaPar) {
    DefineSeparadorDecimal(',');
    struct { double x; const char* texto; const char* cerquilha; } casos[] = {
        {437.49999999999983, "437", "437"},
        {1312.5, "1312", "1312"},
        {1313.5, "1314", "1314"},
        {-2.5, "-2", "-2"},
        {0.5, "0", ""},
        {-0.5, "0", ""},
        {1e15 + 0.5, "1000000000000000", "1000000000000000"},
        {1e15 + 1.5, "1000000000000002", "1000000000000002"},
        {1e16, "10000000000000000", "10000000000000000"},
        {-7323.4, "-7323", "-7323"},
        {0, "0", ""},
    };
    EmCadaLocalidade([&] {
        for (auto c : casos) {
            EXPECT_EQ(TextoInteiro(c.x), c.texto) << c.x;
            EXPECT_EQ(Formata(c.x, "#"), c.cerquilha) << c.x;
            EXPECT_EQ(Formata(c.x, "0"), c.texto) << c.x;
        }
        EXPECT_EQ(Formata(7, "000"), "007");
        EXPECT_EQ(Formata(-2.5, "00"), "-02");
        // Decimal patterns keep the 15-digit form.
        EXPECT_EQ(Formata(1312.25, "#.0"), "1312,3");
    });
}

TEST(TextoNumero, QuinzeDigitosSignificativos) {
    DefineSeparadorDecimal(',');
    struct { double x; const char* texto; const char* ponto; } casos[] = {
        {0, "0", "0"},
        {12.5, "12,5", "12.5"},
        {-3, "-3", "-3"},
        {0.1 + 0.2, "0,3", "0.3"},
        {1.0 / 3.0, "0,333333333333333", "0.333333333333333"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e16, "1E+16", "1E+16"},
        {0.00001, "1E-05", "1E-05"},
        {0.0001, "0,0001", "0.0001"},
        {-452.1234567890123456, "-452,123456789012", "-452.123456789012"},
    };
    EmCadaLocalidade([&] {
        for (auto c : casos) {
            EXPECT_EQ(TextoNumero(c.x), c.texto) << c.x;
            EXPECT_EQ(TextoNumeroPonto(c.x), c.ponto) << c.x;
        }
    });
}

TEST(TextoParaNumero, VirgulaOuPonto) {
    DefineSeparadorDecimal(',');
    EmCadaLocalidade([] {
        double v = 0;
        EXPECT_TRUE(TextoParaNumero("12,5", v));
        EXPECT_DOUBLE_EQ(v, 12.5);
        EXPECT_TRUE(TextoParaNumero(" 3.25 ", v));
        EXPECT_DOUBLE_EQ(v, 3.25);
        EXPECT_TRUE(TextoParaNumero(",5", v));
        EXPECT_DOUBLE_EQ(v, 0.5);
        EXPECT_FALSE(TextoParaNumero("", v));
        EXPECT_FALSE(TextoParaNumero("abc", v));
        EXPECT_FALSE(TextoParaNumero("1,2,3", v));
        EXPECT_DOUBLE_EQ(ValorTexto("12,5 cm"), 12.5);
        EXPECT_DOUBLE_EQ(ValorTexto("x"), 0);
    });
}

TEST(TextoParaNumero, RecusaValoresNaoFinitos) {
    for (const char* texto : {"nan", "NaN", "-nan", "inf", "-inf", "+Inf", "infinity", "INFINITY", " nan ", "1e999"}) {
        double v = 7;
        EXPECT_FALSE(TextoParaNumero(texto, v)) << texto;
        EXPECT_EQ(v, 7) << texto;
    }
}

TEST(Angulos, PiDoPrograma) {
    EXPECT_DOUBLE_EQ(GrausParaRadianos(180), 3.1415926535897);
    EXPECT_DOUBLE_EQ(RadianosParaGraus(GrausParaRadianos(11.3099)), 11.3099);
    // With this value of pi a vertical face is not infinitely steep.
    EXPECT_TRUE(std::isfinite(std::tan(GrausParaRadianos(90))));
}

TEST(Booleanos, DezesseisBits) {
    EXPECT_EQ(ParaBooleano16(true), -1);
    EXPECT_EQ(ParaBooleano16(false), 0);
    EXPECT_TRUE(EhVerdadeiro(1));
}

TEST(DivisaoVerificada, ZeroLevantaErro11) {
    EXPECT_DOUBLE_EQ(DivideVerificado(1, 4), 0.25);
    try {
        DivideVerificado(1, 0);
        FAIL();
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, 11);
    }
    EXPECT_THROW(VerificaFinito(std::numeric_limits<double>::infinity()), ErroExecucao);
    EXPECT_THROW(DivideVerificado(1e308, 1e-308), ErroExecucao);
}
