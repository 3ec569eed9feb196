// The options window: OK stores the three options and turns the sounds on or off at once; Cancelar
// stores nothing.
#include "apoio_testes.h"

#include "shell/preferencias.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

TEST(Preferencias, OkGravaAsTresOpcoesELigaOSom) {
    teste::PastaPrograma p(false);
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::DicaSetada, -1);
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::Atualizacao, 0);
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::SomNoPrograma, -1);
    Preferencias janela(*p.Cfg, p.Estado.SomLigado, &p.Sons);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Opções de Uso"));
    EXPECT_TRUE(janela.Checar(0)->isChecked());
    EXPECT_FALSE(janela.Checar(1)->isChecked());
    EXPECT_TRUE(janela.Checar(2)->isChecked());
    janela.Checar(0)->setChecked(false);
    janela.Checar(1)->setChecked(true);
    janela.Checar(2)->setChecked(false);
    janela.BotaoOk()->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::DicaSetada), QStringLiteral("0"));
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::Atualizacao), QStringLiteral("-1"));
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::SomNoPrograma), QStringLiteral("0"));
    EXPECT_EQ(p.Estado.SomLigado, Falso);
    // The button's own click sounded with the option as it was before.
    EXPECT_EQ(p.Sons.Tocados, std::vector<int>{8});
}

TEST(Preferencias, CancelarNaoGravaNada) {
    teste::PastaPrograma p(false);
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::SomNoPrograma, -1);
    Preferencias janela(*p.Cfg, p.Estado.SomLigado, &p.Sons);
    for (int i = 0; i < 3; ++i) janela.Checar(i)->setChecked(!janela.Checar(i)->isChecked());
    janela.BotaoCancelar()->click();
    EXPECT_EQ(janela.result(), QDialog::Rejected);
    EXPECT_FALSE(p.Cfg->Existe(Grupo::Usuario, Chave::DicaSetada));
    EXPECT_FALSE(p.Cfg->Existe(Grupo::Usuario, Chave::Atualizacao));
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::SomNoPrograma), QStringLiteral("-1"));
    EXPECT_EQ(p.Estado.SomLigado, Verdadeiro);
}

} // namespace
} // namespace vendrix::shell
