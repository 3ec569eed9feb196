/*
 * Takes one way out of the calculation screen, either a click on a section button or a trigger of
 * the matching menu action, and names the routine each section records when it is shown.
 */
#include "saida_dados_apoio.h"

#include "shell/ferramentas.h"

#include <QAction>

#include <gtest/gtest.h>

namespace vendrix::teste {

void SaiDosDados(PainelTeste& t, const SaidaDosDados& s) {
    if (!s.ferramenta) {
        t.Clica(s.secao);
        return;
    }
    QAction* acao = t.principal->Ferramentas().Ferramenta(QString::fromLatin1(s.ferramenta));
    ASSERT_NE(acao, nullptr);
    ASSERT_TRUE(acao->isEnabled());
    acao->trigger();
}

const char* RotinaDaSecao(int secao) {
    return secao == 1 ? "DesenharPortico" : secao == 2 ? "MostraDiagrama" : "DesenhaArmadura";
}

} // namespace vendrix::teste
