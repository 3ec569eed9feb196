// The checks of a calculation before it is saved: order, codes, pages, messages and bounds.
#include "input/validacao_calculo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vendrix;

namespace {

// A calculation that passes every check; the beam takes a 20 m span, the column is 8 m long.
CalculoAtualDados Valido() {
    // Built field by field on a default object, so Ferro2 keeps its default value; the tests show
    // that value passes both with and without a gauge catalogue.
    CalculoAtualDados c;
    c.Nome = "Cliente";
    c.Obra = "Galpão";
    c.Cadastro = "05-03-2024";
    c.NomePilar = "P40";
    c.NomeViga = "V20";
    // The span equals the 20 m maximum that Formas() reports by default, so every test using
    // Valido() already sits on the upper span bound and any increase fails with code 5.
    c.Vao = 20;
    // Ceiling height 6 plus embedding 1 gives 7 m of the 8 m column form, which is why 7.01 fails
    // with code 6 while 7.0 passes.
    c.PeDireito = 6;
    c.Engastamento = 1;
    c.Espacamento = 5;
    c.Fck = 25;
    c.Aco = "CA50A";
    c.Ferro1 = 10;
    c.Estribo = 4.2;
    // Structure 0 is the type whose tie-rod fields are checked, so the four tie-rod values below
    // must be valid here; structures 1 to 3 skip them.
    c.Estrutura = 0;
    c.TiranteTensao = 250;
    c.TiranteQde = 2;
    c.TiranteBitola = 12.5;
    c.TiranteArea = 2.454;
    c.EspacoTerca = 1.67;
    c.PesoTerca = 7;
    c.PesoCobertura = 18;
    c.PesoProprioNoPortico = 100;
    c.PressaoVento = 48;
    c.ModuloEs = 210000;
    c.ModuloEc = 25000;
    c.GamaE = 1.4;
    c.GamaS = 1.15;
    c.GamaC = 1.4;
    c.GamaF = 2;
    c.Flecha = 250;
    c.Cobrimento = 2;
    return c;
}

// The first two callables answer the beam's largest span and the column's total length; the two
// empty trailing members leave the catalogue lookup unset, so gauges are then checked only for
// being present and positive.
LimitesFormas Formas(double vaoMaximo = 20, double pilar = 8) {
    return {[vaoMaximo] { return vaoMaximo; }, [pilar] { return pilar; }, {}, {}};
}

} // namespace

// The gauges are chosen from the catalogue's list and the tie rod's bars are counted in a whole-number
// box: the same checks, with the same messages, for the screen and for the run.
TEST(ValidaCalculo, BitolasDoCatalogoEQuantidadeInteiraDoTirante) {
    auto formas = Formas();
    // Accepts exactly 10, 4.2 and 12.5 by double equality, which matches Valido()'s Ferro1,
    // Estribo and TiranteBitola, so the base calculation passes this catalogue.
    formas.BitolaNoCatalogo = [](double bitola) { return bitola == 10 || bitola == 4.2 || bitola == 12.5; };
    struct Caso {
        std::function<void(CalculoAtualDados&)> altera;
        int codigo;
        const char* campo;
    };
    // Each case changes one field and expects its code and field name; a stirrup outside the
    // catalogue reports code 11 rather than CodigoSemBitola, and a tie-rod count that is
    // fractional, negative or as large as 9e15 is rejected with code 13.
    const Caso casos[] = {
        {[](auto& c) { c.Ferro1 = 7; }, CodigoSemBitola, "Ferro1"},
        {[](auto& c) { c.Ferro1 = 1e308; }, CodigoSemBitola, "Ferro1"},
        {[](auto& c) { c.Ferro2 = 7; }, CodigoSemBitola, "Ferro2"},
        {[](auto& c) { c.Ferro2 = -1; }, CodigoSemBitola, "Ferro2"},
        {[](auto& c) { c.Estribo = 7; }, 11, "Estribo"},
        {[](auto& c) { c.TiranteQde = 9e15; }, 13, "TiranteQde"},
        {[](auto& c) { c.TiranteQde = 2.5; }, 13, "TiranteQde"},
        {[](auto& c) { c.TiranteQde = -2; }, 13, "TiranteQde"},
    };
    // The unchanged calculation must pass under the catalogue, otherwise each case below could
    // fail for a reason other than its own change.
    EXPECT_FALSE(ValidaCalculo(Valido(), formas).has_value());
    for (const auto& caso : casos) {
        auto c = Valido();
        caso.altera(c);
        const auto f = ValidaCalculo(c, formas);
        ASSERT_TRUE(f.has_value()) << caso.campo;
        EXPECT_EQ(f->Codigo, caso.codigo) << caso.campo;
        // Campo is a C string, so STREQ compares its characters; EXPECT_EQ would compare only the
        // pointers.
        EXPECT_STREQ(f->Campo, caso.campo);
    }
    // The same calculation with a second gauge of the catalogue passes; without a catalogue at hand the
    // gauges are not looked up.
    auto c = Valido();
    c.Ferro2 = 12.5;
    EXPECT_FALSE(ValidaCalculo(c, formas).has_value());
    c.Ferro1 = 7;
    // Ferro1 = 7 is outside the catalogue, yet with Formas(), which has no catalogue lookup, it is
    // accepted.
    EXPECT_FALSE(ValidaCalculo(c, Formas()).has_value());
}

TEST(ValidaCalculo, CalculoValidoPassa) { EXPECT_FALSE(ValidaCalculo(Valido(), Formas()).has_value()); }

TEST(ValidaCalculo, CadaCheckComCodigoPaginaEMensagem) {
    struct Caso {
        std::function<void(CalculoAtualDados&)> altera;
        int codigo;
        int pagina;
        const char* mensagem;
    };
    // Pagina rises from 0 to 3 as the codes rise, and the span cases show the limit is exact:
    // 20.004 and 20.0001 both fail, even though the message prints the limit rounded as 20,00.
    const Caso casos[] = {
        {[](auto& c) { c.Nome = ""; }, 0, 0, "Preencha o nome do cliente"},
        {[](auto& c) { c.Obra = ""; }, 1, 0, "Preencha dados da obra"},
        {[](auto& c) { c.Cadastro = "31-02-2024"; }, 2, 0, "Preencha a data de cadastro (dd/mm/aaaa)"},
        {[](auto& c) { c.NomePilar = "  "; }, 3, 0, "Escolha um pilar para o pórtico"},
        {[](auto& c) { c.NomeViga = ""; }, 4, 0, "Escolha uma viga para o pórtico"},
        {[](auto& c) { c.Vao = 20.004; }, 5, 0, "Esta fôrma de viga faz até 20,00 m. de vão!"},
        {[](auto& c) { c.Vao = 20.0001; }, 5, 0, "Esta fôrma de viga faz até 20,00 m. de vão!"},
        {[](auto& c) { c.Vao = 0; }, 5, 0, "Vão do pórtico com valor incorreto"},
        {[](auto& c) { c.Vao = -4; }, 5, 0, "Vão do pórtico com valor incorreto"},
        {[](auto& c) { c.PeDireito = 1.99; }, 6, 0,
         "Esta fôrma de pilar tem compr. total de 8,00 metros!\r\nTem que descontar o engastamento do pilar ainda."},
        {[](auto& c) { c.PeDireito = 7.01; }, 6, 0,
         "Esta fôrma de pilar tem compr. total de 8,00 metros!\r\nTem que descontar o engastamento do pilar ainda."},
        {[](auto& c) { c.Engastamento = 0.49; }, 7, 0, "Comprimento de engastamento errado"},
        {[](auto& c) { c.Engastamento = 4.01; c.PeDireito = 2; }, 7, 0, "Comprimento de engastamento errado"},
        {[](auto& c) { c.Espacamento = 1.99; }, 8, 0, "Espaçamento entre pórticos errado"},
        {[](auto& c) { c.Espacamento = 12.01; }, 8, 0, "Espaçamento entre pórticos errado"},
        {[](auto& c) { c.Fck = 9.9; }, 9, 1, "Fck com valor incorreto"},
        {[](auto& c) { c.Fck = 50.1; }, 9, 1, "Fck com valor incorreto"},
        {[](auto& c) { c.Aco = "     "; }, 10, 1, "Escolha um tipo de aço"},
        {[](auto& c) { c.Ferro1 = 0; }, CodigoSemBitola, 1, "Falta escolher bitola de aço para o dimensionamento"},
        {[](auto& c) { c.Estribo = 0; }, 11, 1, "Escolha uma bitola para estribo"},
        {[](auto& c) { c.Estribo = -1; }, 11, 1, "Escolha uma bitola para estribo"},
        {[](auto& c) { c.TiranteTensao = 0; }, 12, 1, "Preencher a Tensão ao escoamento do tirante"},
        {[](auto& c) { c.TiranteQde = 0; }, 13, 1, "Preencher a quantidade de bitolas para o tirante"},
        {[](auto& c) { c.TiranteBitola = 0; }, 14, 1, "Escolha a bitola do tirante"},
        {[](auto& c) { c.TiranteArea = 0; }, 15, 1, "Área do tirante"},
        {[](auto& c) { c.EspacoTerca = 0.19; }, 16, 2, "Espaçamento entre as terças"},
        {[](auto& c) { c.EspacoTerca = 5.01; }, 16, 2, "Espaçamento entre as terças"},
        {[](auto& c) { c.PesoTerca = 0; }, 17, 2, "Peso da terça incorreto"},
        {[](auto& c) { c.PesoTerca = -1; }, 17, 2, "Peso da terça incorreto"},
        {[](auto& c) { c.PesoCobertura = 0; }, 18, 2, "Peso da cobertura incorreto"},
        {[](auto& c) { c.PesoCobertura = -1; }, 18, 2, "Peso da cobertura incorreto"},
        {[](auto& c) { c.PesoProprioNoPortico = 0; }, 21, 2, "Peso próprio com valor incorreto"},
        {[](auto& c) { c.PesoProprioNoPortico = -1; }, 21, 2, "Peso próprio com valor incorreto"},
        {[](auto& c) { c.PressaoVento = 9.99; }, 24, 2, "Pressão dinâmica com valor incorreto"},
        {[](auto& c) { c.PressaoVento = 180.1; }, 24, 2, "Pressão dinâmica com valor incorreto"},
        {[](auto& c) { c.ModuloEs = 99999; }, 30, 3, "Módulo de Elasticidade do aço incorreto"},
        {[](auto& c) { c.ModuloEs = 500001; }, 30, 3, "Módulo de Elasticidade do aço incorreto"},
        {[](auto& c) { c.ModuloEc = 9999; }, 31, 3, "Módulo de Elasticidade do concreto incorreto"},
        {[](auto& c) { c.ModuloEc = 50001; }, 31, 3, "Módulo de Elasticidade do concreto incorreto"},
        {[](auto& c) { c.GamaE = 0.99; }, 32, 3, "Majoração dos esforços incorreto"},
        {[](auto& c) { c.GamaS = 0.99; }, 33, 3, "Coeficiente de minoração da res. do aço errado"},
        {[](auto& c) { c.GamaC = 1.19; }, 34, 3, "Coeficiente de minoração da res. do concreto errado"},
        {[](auto& c) { c.GamaF = 1.19; }, 35, 3, "Coeficiente de minoração da res. do tirante errado"},
        {[](auto& c) { c.Flecha = 49; }, 36, 3, "Limite de Deformação errado"},
        {[](auto& c) { c.Flecha = 501; }, 36, 3, "Limite de Deformação errado"},
        {[](auto& c) { c.Cobrimento = 0.99; }, 37, 3, "Cobrimento da armadura com valor errado"},
        {[](auto& c) { c.Cobrimento = 6.01; }, 37, 3, "Cobrimento da armadura com valor errado"},
    };
    for (const auto& caso : casos) {
        auto c = Valido();
        caso.altera(c);
        auto f = ValidaCalculo(c, Formas());
        ASSERT_TRUE(f.has_value()) << caso.mensagem;
        EXPECT_EQ(f->Codigo, caso.codigo) << caso.mensagem;
        EXPECT_EQ(f->Pagina, caso.pagina) << caso.mensagem;
        EXPECT_EQ(f->Mensagem, caso.mensagem);
        // Only a missing or unlisted reinforcement gauge is titled "Escolha uma bitola"; every
        // other failure shares the title "Preencha corretamente".
        EXPECT_EQ(f->Titulo, caso.codigo == CodigoSemBitola ? "Escolha uma bitola" : "Preencha corretamente");
    }
}

TEST(ValidaCalculo, LimitesIguaisPassam) {
    // Every bound is inclusive. Embedding 4 with ceiling height 4 fills the 8 m column exactly,
    // and ceiling height 7 with embedding 1 does the same. A name of blanks passes, while the
    // blank column name in the message table fails with code 3.
    const std::function<void(CalculoAtualDados&)> limites[] = {
        [](auto& c) { c.Engastamento = 0.5; },   [](auto& c) { c.Engastamento = 4.0; c.PeDireito = 4.0; },
        [](auto& c) { c.Espacamento = 2; },      [](auto& c) { c.Espacamento = 12; },
        [](auto& c) { c.Fck = 10; },             [](auto& c) { c.Fck = 50; },
        [](auto& c) { c.EspacoTerca = 0.2; },    [](auto& c) { c.EspacoTerca = 5.0; },
        [](auto& c) { c.PressaoVento = 10; },    [](auto& c) { c.PressaoVento = 180; },
        [](auto& c) { c.ModuloEs = 100000; },    [](auto& c) { c.ModuloEs = 500000; },
        [](auto& c) { c.ModuloEc = 10000; },     [](auto& c) { c.ModuloEc = 50000; },
        [](auto& c) { c.GamaE = 1.0; },          [](auto& c) { c.GamaS = 1.0; },
        [](auto& c) { c.GamaC = 1.2; },          [](auto& c) { c.GamaF = 1.2; },
        [](auto& c) { c.Flecha = 50; },          [](auto& c) { c.Flecha = 500; },
        [](auto& c) { c.Cobrimento = 1.0; },     [](auto& c) { c.Cobrimento = 6.0; },
        [](auto& c) { c.PeDireito = 2.0; },      [](auto& c) { c.PeDireito = 7.0; }, // 8 m form less 1 m
        [](auto& c) { c.Vao = 20; },             // the largest span the beam takes
        [](auto& c) { c.Nome = "   "; },         // blanks are a name
    };
    // n is the index of the case, reported in the failure message because lambdas cannot name
    // themselves.
    int n = 0;
    for (const auto& altera : limites) {
        auto c = Valido();
        altera(c);
        EXPECT_FALSE(ValidaCalculo(c, Formas()).has_value()) << "case " << n;
        ++n;
    }
}

TEST(ValidaCalculo, ValorNaoFinitoFalhaCadaCheckNumerico) {
    struct Caso {
        // A pointer to a double member lets one table drive every numeric field through c.*campo.
        double CalculoAtualDados::*campo;
        int codigo;
        // The default of -99 matches no code, so only a listed earlier check can excuse a
        // different code. Embedding lists 6 because the column-length check reads embedding plus
        // ceiling height, and a NaN or infinite sum fails there first.
        int antes = -99; // an earlier check that reads the same value and may fail first
    };
    const Caso casos[] = {
        {&CalculoAtualDados::Vao, 5},           {&CalculoAtualDados::PeDireito, 6},
        {&CalculoAtualDados::Engastamento, 7, 6}, {&CalculoAtualDados::Espacamento, 8},
        {&CalculoAtualDados::Fck, 9},           {&CalculoAtualDados::Ferro1, CodigoSemBitola},
        {&CalculoAtualDados::Estribo, 11},      {&CalculoAtualDados::TiranteTensao, 12},
        {&CalculoAtualDados::TiranteQde, 13},   {&CalculoAtualDados::TiranteBitola, 14},
        {&CalculoAtualDados::TiranteArea, 15},  {&CalculoAtualDados::EspacoTerca, 16},
        {&CalculoAtualDados::PesoTerca, 17},    {&CalculoAtualDados::PesoCobertura, 18},
        {&CalculoAtualDados::PesoProprioNoPortico, 21}, {&CalculoAtualDados::PressaoVento, 24},
        {&CalculoAtualDados::ModuloEs, 30},     {&CalculoAtualDados::ModuloEc, 31},
        {&CalculoAtualDados::GamaE, 32},        {&CalculoAtualDados::GamaS, 33},
        {&CalculoAtualDados::GamaC, 34},        {&CalculoAtualDados::GamaF, 35},
        {&CalculoAtualDados::Cobrimento, 37},
    };
    // Covers NaN, negated NaN and both infinities. Each one must fail its numeric check, so the
    // range comparisons cannot let a NaN through by making every comparison false.
    const double naoFinitos[] = {std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (const auto& caso : casos) {
        for (double x : naoFinitos) {
            auto c = Valido();
            c.*caso.campo = x;
            const auto f = ValidaCalculo(c, Formas());
            ASSERT_TRUE(f.has_value()) << "code " << caso.codigo << " value " << x;
            // Streams the code that was actually returned, so a mismatch shows which check fired.
            EXPECT_TRUE(f->Codigo == caso.codigo || f->Codigo == caso.antes) << f->Codigo << " value " << x;
        }
    }
}

TEST(ValidaCalculo, TiranteSoParaEstruturaZero) {
    for (int tipo = 1; tipo <= 3; ++tipo) {
        auto c = Valido();
        c.Estrutura = static_cast<std::int16_t>(tipo);
        // The chained assignment sets all four tie-rod fields to zero, which fails codes 12 to 15
        // for structure 0 but must pass for types 1 to 3.
        c.TiranteTensao = c.TiranteQde = c.TiranteBitola = c.TiranteArea = 0;
        EXPECT_FALSE(ValidaCalculo(c, Formas()).has_value()) << tipo;
    }
}

// Three faults are set at once; only the one with the lowest code in check order is reported.
TEST(ValidaCalculo, SoOPrimeiroErroNaOrdemESoConsultaAsFormasQuandoPreciso) {
    auto c = Valido();
    c.Cobrimento = 0;
    c.Fck = 0;
    c.Obra = "";
    int consultas = 0;
    // Each callable counts its calls, which shows whether the limits of the forms are read at all.
    LimitesFormas f{[&] { ++consultas; return 20.0; }, [&] { ++consultas; return 8.0; }, {}, {}};
    auto falha = ValidaCalculo(c, f);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->Codigo, 1);
    // The project failure (code 1) comes before the span and column checks (codes 5 and 6), so
    // neither limit has been read yet.
    EXPECT_EQ(consultas, 0);
    c.Obra = "X";
    falha = ValidaCalculo(c, f);
    EXPECT_EQ(falha->Codigo, 9);
    // With the project filled, the checks reach Fck (code 9) after codes 5 and 6, and each of
    // those reads its limit exactly once, giving 2 calls.
    EXPECT_EQ(consultas, 2);
}
