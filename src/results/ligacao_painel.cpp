#include "results/ligacao_painel.h"

#include "results/capa.h"
#include "results/ligacao_saidas.h"

#include "cad/eventos_desenho.h"
#include "cad/textos_cad.h"
#include "data/programa.h"
#include "input/tela_cargas.h"
#include "shell/cad_padrao.h"
#include "shell/principal.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vendrix {

Capa* LigaPainel(shell::Principal& principal, TelaCargas* cargas) {
    auto* janela = new QMdiSubWindow;
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    janela->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    janela->setProperty("encaixe", QStringLiteral("preenche"));
    auto* capa = new Capa(principal, cargas);
    // The calculation screen lives in the panel from now on; its own sub-window stays empty. The
    // panel owns it even before it is first shown there (a sub-window that lets its widget go leaves
    // it without a parent).
    if (cargas) {
        if (auto* antiga = qobject_cast<QMdiSubWindow*>(cargas->parentWidget())) {
            antiga->setWidget(nullptr);
            antiga->hide();
        }
        cargas->hide();
        cargas->setParent(capa);
    }
    janela->setWidget(capa);
    principal.Area()->addSubWindow(janela);
    janela->hide();
    LigaSaidas(*capa);
    principal.RegistraPainel(capa);
    principal.RegistraGravador(shell::GravadorCad(principal.Contexto().Desenho.DesenhoSelecionado));
    principal.DefinirTextosCad = [] { DefinirTextosCad(); };
    principal.ConfiguraCad = [] { ConfigurarEventosCad(); };
    return capa;
}

} // namespace vendrix
