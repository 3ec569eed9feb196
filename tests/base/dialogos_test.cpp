// The scripted dialogs answer from their list and record what was shown.
#include "base/dialogos.h"

#include <gtest/gtest.h>

using namespace vendrix;

TEST(DialogosRoteirizados, RespondeEmOrdemENaoQuandoAcaba) {
    DialogosRoteirizados d;
    d.Respostas = {RespostaSim};
    EXPECT_EQ(d.PerguntaSimNao("T", "Q1", Icone::Pergunta, 2), RespostaSim);
    EXPECT_EQ(d.PerguntaSimNao("T", "Q2", Icone::Pergunta, 1), RespostaNao);
    d.Informacao("I", "texto");
    ASSERT_EQ(d.Mostradas.size(), 3u);
    EXPECT_EQ(d.Mostradas[0].BotaoPadrao, 2);
    EXPECT_EQ(d.Mostradas[2].Botoes, Botoes::Ok);
    EXPECT_TRUE(d.Respostas.empty());
}
