// Piece lengths and mean weights per metre integrated over a form-work's segments.
#include "base/erro.h"
#include "data/calculo_peso.h"
#include "programa_teste.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vendrix;

namespace {

struct Peso : teste::ProgramaTeste {
    // Rows of no model the program lays out, weighed as they stand: a form-work of a model that
    // lacks some of its model's rows is refused before it is weighed.
    std::int32_t Forma(const std::string& nome, std::int16_t tipo) {
        auto c = NovaForma(nome, tipo, tipo == 0 ? "P900.vec" : "V900.vec");
        Secao(c, {1, 1, 40, 20});
        Secao(c, {2, 1, 60, 20});
        return c;
    }
};

} // namespace

TEST(CalculoPeso, ComprimentoDaPecaPeloCalculo) {
    Peso t;
    auto& f = t.ctx.Forma;
    t.ctx.CalculoAtual.PeDireito = 6;
    t.ctx.CalculoAtual.Engastamento = 1;
    t.ctx.CalculoAtual.Vao = 12;
    t.ctx.CalculoAtual.Inclinacao = 0;
    f.PesoMetroPilar = 11, f.PesoMetroViga = 22;
    f.CodigoPecaAtual = 5;
    EXPECT_EQ(CalculoPeso(t.ctx, "nenhum", 0), 0);
    EXPECT_EQ(f.ComprimentoPeca, 700);
    EXPECT_EQ(f.ComprimentoPilar, 7.0);
    EXPECT_EQ(f.CodigoPecaAtual, 0);
    EXPECT_EQ(f.PesoMetroPilar, 11);
    f.ComprimentoPeca = 0;
    EXPECT_EQ(CalculoPeso(t.ctx, "nenhum", 1), 0);
    EXPECT_EQ(f.ComprimentoPeca, 600);
    EXPECT_EQ(f.ComprimentoViga, 6.0);
    EXPECT_EQ(f.PesoMetroViga, 22);
    // A length already there is taken as it is.
    f.ComprimentoPeca = 450;
    CalculoPeso(t.ctx, "nenhum", 1);
    EXPECT_EQ(f.ComprimentoViga, 4.5);
}

TEST(CalculoPeso, SecaoConstanteCortadaNoFimDaPeca) {
    Peso t;
    auto c = t.Forma("P", 0);
    t.Segmento(c, 0, -300, 1, 1);
    t.Segmento(c, -300, -1000, 1, 1);
    auto& f = t.ctx.Forma;
    for (double comprimento : {700.0, 300.0, 1000.0, 950.0}) {
        f.ComprimentoPeca = comprimento;
        EXPECT_NEAR(CalculoPeso(t.ctx, "P", 0), 200, 1e-9) << comprimento;
        EXPECT_NEAR(f.PesoMetroPilar, 200, 1e-9);
        EXPECT_EQ(f.CodigoPecaAtual, c);
    }
}

TEST(CalculoPeso, FormaMaisCurtaSeguePelaVariacaoDoUltimoSegmento) {
    Peso t;
    auto pilar = t.Forma("P", 0);
    t.Segmento(pilar, 0, -350, 1, 2); // H from 40 to 60, extended to 80 at 700
    auto viga = t.Forma("V", 1);
    t.Segmento(viga, -90, 0, 2, 2); // before the piece: not weighed
    t.Segmento(viga, 0, 350, 1, 2);
    auto& f = t.ctx.Forma;
    f.ComprimentoPeca = 700;
    EXPECT_NEAR(CalculoPeso(t.ctx, "P", 0), 300, 1e-9);
    // The same segments stored upward weigh the same.
    f.ComprimentoPeca = 700;
    EXPECT_NEAR(CalculoPeso(t.ctx, "V", 1), 300, 1e-9);
    EXPECT_EQ(f.DimensoesPeca.HInicio, 40);
    EXPECT_EQ(f.DimensoesPeca.HFim, 60);
}

TEST(CalculoPeso, InicioDepoisDoZeroEIntervalos) {
    Peso t;
    auto v = t.Forma("V", 1);
    t.Segmento(v, 100, 300, 1, 1); // integrated from 0
    t.Segmento(v, 400, 600, 1, 1); // the gap 300..400 adds nothing
    t.ctx.Forma.ComprimentoPeca = 600;
    EXPECT_NEAR(CalculoPeso(t.ctx, "V", 1), 800 * 500 * 2500.0 / (10000 * 600), 1e-9);
}

TEST(CalculoPeso, DegrauEntreSegmentosESemSegmentos) {
    Peso t;
    auto v = t.Forma("V", 1);
    t.Segmento(v, 0, 300, 1, 1);
    t.Segmento(v, 300, 600, 2, 2);
    t.ctx.Forma.ComprimentoPeca = 600;
    EXPECT_NEAR(CalculoPeso(t.ctx, "V", 1), (800 + 1200) * 300 * 2500.0 / (10000 * 600), 1e-9);
    // A form-work without segments has nothing to weigh: refused, never a weight of 0.
    t.Forma("Vazia", 1);
    t.ctx.Forma.ComprimentoPeca = 600;
    t.ctx.Forma.PesoMetroViga = 42;
    EXPECT_THROW(CalculoPeso(t.ctx, "Vazia", 1), ErroExecucao);
    EXPECT_EQ(t.ctx.Forma.PesoMetroViga, 42);
}

// Segment layouts against the start of a 600 cm piece: sections 1 (40 x 20) and 2 (60 x 20), so the
// weight per metre is 20 cm x the mean depth over the piece x 0.25 kgf/cm2/m.
TEST(CalculoPeso, TrechosEmTornoDoInicioDaPeca) {
    struct Linha {
        double Inicio, Fim;
        std::int16_t SecaoIni, SecaoFim;
    };
    struct Caso {
        const char* Nome;
        std::int16_t Tipo; // 0 column (rows stored downward), 1 beam
        std::vector<Linha> Linhas;
        double Peso; // kgf/m; < 0: refused
    } casos[] = {
        {"viga que cruza o zero", 1, {{-200, 2500, 1, 1}}, 200},
        {"viga que cruza o zero, variável", 1, {{-200, 400, 1, 2}}, 20 * (40 + 20 * 500.0 / 600) * 0.25},
        {"viga que cruza o zero e o fim", 1, {{-200, 800, 1, 2}}, 20 * 50 * 0.25},
        {"viga que cruza o zero e segue", 1, {{-200, 300, 1, 1}, {300, 600, 2, 2}}, (40 + 60) / 2.0 * 20 * 0.25},
        {"viga a partir do zero", 1, {{0, 600, 1, 1}}, 200},
        {"viga depois do zero", 1, {{100, 600, 1, 1}}, 200},
        {"viga com trecho antes do zero", 1, {{-90, 0, 2, 2}, {0, 600, 1, 1}}, 200},
        {"viga toda antes do zero", 1, {{-300, -100, 1, 1}, {-100, 0, 2, 2}}, -1},
        {"pilar a partir do zero", 0, {{0, -600, 1, 1}}, 200},
        {"pilar que cruza o topo", 0, {{50, -600, 1, 1}}, 200},
        {"pilar que cruza o topo, variável", 0, {{100, -500, 1, 2}}, 20 * (40 + 20 * 400.0 / 600) * 0.25},
        {"pilar abaixo do zero", 0, {{-100, -350, 1, 1}, {-350, -600, 2, 2}}, (40 * 350 + 60 * 250) / 600.0 * 20 * 0.25},
        {"pilar todo acima do topo", 0, {{300, 100, 1, 1}}, -1},
        // At the far end of the piece.
        {"viga toda depois do fim", 1, {{700, 900, 1, 1}}, -1},
        {"viga a partir do fim", 1, {{600, 900, 1, 1}}, -1},
        {"pilar todo abaixo do fim", 0, {{-700, -900, 1, 1}}, -1},
        {"viga depois do zero que cruza o fim", 1, {{100, 900, 1, 1}}, 200},
        {"viga depois do zero que cruza o fim, variável", 1, {{100, 1200, 1, 2}}, 20 * (40 + 20 * 300.0 / 1200) * 0.25},
        {"viga depois do zero até o fim", 1, {{100, 600, 1, 1}}, 200},
        {"viga depois do zero até 601", 1, {{100, 601, 1, 1}}, 200},
        {"viga depois do zero, mais curta, variável", 1, {{100, 300, 1, 2}}, 20 * (40 + 20 * 300.0 / 300) * 0.25},
        {"viga com trecho depois do fim", 1, {{0, 600, 1, 1}, {700, 900, 2, 2}}, 200},
        {"pilar que segue além do fim", 0, {{0, -300, 1, 1}, {-300, -900, 2, 2}}, 250},
        // Rows at or past the end, or of no length, weigh as if they were not there: the rows before
        // them are extended to the end of the piece.
        {"viga curta com trecho depois do fim", 1, {{0, 300, 1, 1}, {700, 900, 2, 2}}, 200},
        {"viga curta com trecho a partir do fim", 1, {{0, 300, 1, 1}, {600, 900, 2, 2}}, 200},
        {"viga curta, variável, com trecho depois do fim", 1, {{0, 300, 1, 2}, {700, 900, 2, 2}}, 300},
        {"pilar curto com trecho abaixo do fim", 0, {{0, -300, 1, 1}, {-700, -900, 2, 2}}, 200},
        {"viga curta, variável, com trecho sem comprimento", 1, {{0, 300, 1, 2}, {300, 300, 2, 2}}, 300},
    };
    for (const auto& c : casos) {
        Peso t;
        const auto codigo = t.Forma("F", c.Tipo);
        for (const auto& l : c.Linhas) t.Segmento(codigo, l.Inicio, l.Fim, l.SecaoIni, l.SecaoFim);
        auto& f = t.ctx.Forma;
        f.ComprimentoPeca = 600;
        f.PesoMetroPilar = f.PesoMetroViga = 42;
        if (c.Peso < 0) {
            try {
                CalculoPeso(t.ctx, "F", c.Tipo);
                ADD_FAILURE() << c.Nome << ": weighed";
            } catch (const ErroExecucao& e) {
                EXPECT_EQ(e.Descricao, "Não foi possível calcular o peso da peça: os segmentos da fôrma \"F\" não "
                                       "cobrem nenhum trecho da peça (0 a 600 cm).")
                    << c.Nome;
            }
            EXPECT_EQ(c.Tipo == 0 ? f.PesoMetroPilar : f.PesoMetroViga, 42) << c.Nome;
            continue;
        }
        EXPECT_NEAR(CalculoPeso(t.ctx, "F", c.Tipo), c.Peso, 1e-9) << c.Nome;
        EXPECT_NEAR(c.Tipo == 0 ? f.PesoMetroPilar : f.PesoMetroViga, c.Peso, 1e-9) << c.Nome;
    }
}

TEST(CalculoPeso, SecaoAusenteEFalhaNaoPesoParcial) {
    Peso t;
    auto v = t.Forma("V", 1);
    t.Segmento(v, 0, 300, 1, 1);
    t.Segmento(v, 300, 600, 2, 3); // section 3 does not exist
    auto& f = t.ctx.Forma;
    f.PesoMetroViga = 42;
    f.ComprimentoPeca = 600;
    try {
        CalculoPeso(t.ctx, "V", 1);
        FAIL() << "a weight without its sections must not pass";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::SemRegistroAtual);
        EXPECT_EQ(e.Descricao, "Não encontrei secao para pegar dados: a fôrma \"V\" não tem a seção 3.");
    }
    EXPECT_EQ(f.PesoMetroViga, 42);
    // Also when the missing section lies in the stretch that crosses the end of the piece.
    f.ComprimentoPeca = 400;
    EXPECT_THROW(CalculoPeso(t.ctx, "V", 1), ErroExecucao);
}
