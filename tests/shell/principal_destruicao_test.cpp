// Closing the main window with child windows open: the MDI area still announces activations while
// the base class destroys it, and none of them may reach the part of the window already destroyed
// (the sanitizer build catches a call into it).
#include "apoio_testes.h"

#include "shell/principal.h"

#include "data/banco_dados.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <memory>

namespace vendrix::shell {
namespace {

TEST(PrincipalDestruicao, JanelasFilhasAbertasNaoAlcancamAJanelaJaDestruida) {
    teste::PastaPrograma p;
    ASSERT_TRUE(AbreBancoDados(p.Ctx));
    auto janela = std::make_unique<Principal>(p.Ctx, p.Estado, *p.Cfg);
    janela->show();
    QMdiSubWindow* primeira = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* filha = janela->Area()->addSubWindow(new QWidget);
        filha->show();
        if (!primeira) primeira = filha;
    }
    janela->Area()->setActiveSubWindow(primeira);
    QObject observador;
    int ativacoes = 0;
    QObject::connect(janela->Area(), &QMdiArea::subWindowActivated, &observador, [&] { ++ativacoes; });
    janela.reset();
    EXPECT_GT(ativacoes, 0) << "the area no longer announces activations as it goes: the case is not exercised";
}

} // namespace
} // namespace vendrix::shell
