#include "catalogue/ligacao_catalogo.h"

#include "catalogue/ambiente_principal_catalogo.h"
#include "catalogue/tela_elementos.h"
#include "catalogue/tela_ferragem.h"
#include "shell/principal.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vendrix {

namespace {

template <class Tela>
Tela* CriaTela(shell::Principal& principal, TelaCargas* cargas, shell::TipoTela tipo) {
    auto* janela = new QMdiSubWindow;
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    janela->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* ambiente = new AmbientePrincipalCatalogo(principal, cargas, janela);
    auto* tela = new Tela(principal.Contexto(), ambiente);
    ambiente->DefineTela(tela);
    ambiente->setParent(tela);
    tela->setProperty("encaixe", QStringLiteral("preenche"));
    janela->setWidget(tela);
    principal.Area()->addSubWindow(janela);
    janela->hide();
    principal.RegistraTela(tipo, tela);
    return tela;
}

} // namespace

void LigaCatalogo(shell::Principal& principal, TelaCargas* cargas) {
    CriaTela<TelaElementos>(principal, cargas, shell::TipoTela::Elementos);
    CriaTela<TelaFerragem>(principal, cargas, shell::TipoTela::Ferragem);
}

} // namespace vendrix
