// The main window with the calculation screen, its result panel (the frame sheet and the diagrams left
// undrawn) and both catalogue editors, over a program context, for the tests that calculate through
// the panel around catalogue edits.
#pragma once

#include "catalogue/ligacao_catalogo.h"
#include "input/ligacao_principal.h"
#include "results/capa.h"
#include "results/ligacao_painel.h"
#include "shell/configuracoes.h"
#include "shell/estado_shell.h"
#include "shell/principal.h"

#include <QMdiArea>

namespace vendrix {

struct JanelaComPainel {
    JanelaComPainel(Programa& ctx, shell::Configuracoes& cfg) : principal(ctx, estado, cfg) {
        cargas = LigaTelaCargas(principal);
        LigaCatalogo(principal, cargas);
        capa = LigaPainel(principal, cargas);
        capa->Rotinas.DesenharPortico = [] {};
        capa->Rotinas.MostraDiagrama = [] {};
        principal.resize(1400, 950);
        principal.show();
    }
    ~JanelaComPainel() { principal.Area()->closeAllSubWindows(); }
    void Comando(const char* id) { principal.Menu_ExecutaComando(QString::fromLatin1(id)); }

    shell::EstadoShell estado;
    shell::Principal principal;
    TelaCargas* cargas = nullptr;
    Capa* capa = nullptr;
};

} // namespace vendrix
