// The scale slider's arithmetic: positions to scales, the flag order and the text shown.
#include "results/escala_diagramas.h"

#include "base/numeros.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vendrix;

namespace {

TEST(EscalaDiagramas, PosicaoVezesOPassoDoDiagramaMarcado) {
    struct Caso {
        Booleano16 EstadoDesenho::* flag;
        int posicao;
        int indice;
        double escala;
        const char* texto;
    };
    const Caso casos[] = {
        {&EstadoDesenho::MostraFletor, 50, EscalaFletor, 0.05, "0,05"},
        {&EstadoDesenho::MostraNormal, 35, EscalaNormal, 0.02975, "0,02975"},
        {&EstadoDesenho::MostraDeformacao, 2, EscalaDeformacao, 4, "4"},
        {&EstadoDesenho::MostraCortante, 70, EscalaCortante, 0.07, "0,07"},
        {&EstadoDesenho::MostraDeformacao, 0, EscalaDeformacao, 0, "0"},
    };
    DefineSeparadorDecimal(',');
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.posicao);
        EstadoDesenho d;
        d.*c.flag = Verdadeiro;
        EXPECT_EQ(AlteraEscala(d, c.posicao), c.texto);
        EXPECT_DOUBLE_EQ(d.EscalaDiagramas[static_cast<std::size_t>(c.indice)], c.escala);
    }
}

TEST(EscalaDiagramas, OrdemDasFlagsDoControle) {
    EstadoDesenho d;
    d.MostraNormal = Verdadeiro;
    d.MostraCortante = Verdadeiro;
    EXPECT_EQ(DiagramaDaEscala(d), EscalaCortante);
    d.MostraFletor = Verdadeiro;
    EXPECT_EQ(DiagramaDaEscala(d), EscalaFletor);
    AlteraEscala(d, 10);
    EXPECT_DOUBLE_EQ(d.EscalaDiagramas[EscalaFletor], 0.01);
    EXPECT_DOUBLE_EQ(d.EscalaDiagramas[EscalaCortante], 0.07); // untouched
}

TEST(EscalaDiagramas, SemDiagramaNadaMuda) {
    EstadoDesenho d;
    d.MostraCarregamento = Verdadeiro;
    const auto antes = d.EscalaDiagramas;
    EXPECT_EQ(AlteraEscala(d, 33), "");
    EXPECT_EQ(d.EscalaDiagramas, antes);
}

TEST(EscalaDiagramas, DepoisDeQualquerMudancaMultiplosDoPasso) {
    // The initial normal-force scale 0.03 is not a multiple of its step; every position gives one.
    EstadoDesenho d;
    EXPECT_NE(std::fmod(d.EscalaDiagramas[EscalaNormal] / 0.00085, 1.0), 0.0);
    for (int posicao = 0; posicao <= 70; ++posicao) {
        d = EstadoDesenho{};
        d.MostraNormal = Verdadeiro;
        AlteraEscala(d, posicao);
        EXPECT_NEAR(d.EscalaDiagramas[EscalaNormal] / 0.00085, posicao, 1e-9);
        d.MostraNormal = Falso;
        d.MostraDeformacao = Verdadeiro;
        AlteraEscala(d, posicao);
        EXPECT_DOUBLE_EQ(std::fmod(d.EscalaDiagramas[EscalaDeformacao], 2.0), 0.0);
    }
}

} // namespace
