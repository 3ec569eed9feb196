#include "results/ligacao_bitola.h"

#include "results/armadura_painel.h"
#include "results/capa.h"
#include "results/confirma_bitolas.h"
#include "results/muda_bitola.h"

#include "base/erro.h"
#include "data/programa.h"
#include "shell/principal.h"
#include "shell/texto.h"

#include <QCoreApplication>
#include <QPointer>

namespace vendrix {

AmbienteMudancaBitola AmbienteDoPainel(Capa& capa, Programa& ctx) {
    QPointer<Capa> painel(&capa);
    AmbienteMudancaBitola a;
    a.MudaBitola = [painel, &ctx](EscolhaBitola& escolha) {
        MudaBitola::Escolhe(escolha, BitolasFerragem(ctx), painel ? &painel->Principal() : nullptr);
    };
    a.MostraDesenho = [painel](bool visivel) {
        if (painel && painel->JanelaDesenho()) painel->JanelaDesenho()->setVisible(visivel);
    };
    a.DesenhaArmadura = [painel] {
        if (painel) painel->DesenhaArmadura();
    };
    a.ApagaDesenho = [&ctx] { ApagaDesenhoPrincipal(ctx); };
    a.ProcessaEventos = [] { QCoreApplication::processEvents(); };
    return a;
}

void AoClicarDesenhoBitola(Programa& ctx, CadHandle desenho, int botao, AmbienteMudancaBitola& ambiente) {
    auto& d = ctx.Desenho;
    if (desenho == d.DesenhoPrincipal) d.DesenhoSelecionado = d.DesenhoPrincipal;
    if (EhVerdadeiro(ctx.TelaElementos) || !EhVerdadeiro(d.TelaDesenho)) return;
    // A failing step of the click stops the click, never the window, and is told.
    shell::PassoRegistrado(ctx, "MudaBitola", [&] { CliqueMudaBitola(ctx, desenho, botao, ambiente); });
}

void LigaMudancaBitola(Capa& capa, Programa& ctx) {
    auto ambiente = std::make_shared<AmbienteMudancaBitola>(AmbienteDoPainel(capa, ctx));
    capa.Rotinas.EventosDesenho.AoClicarDesenho = [ambiente, &ctx](CadHandle h, int b, int, int, int, double,
                                                                   double, double) {
        AoClicarDesenhoBitola(ctx, h, b, *ambiente);
    };
    QPointer<Capa> painel(&capa);
    capa.Rotinas.ConfirmarMudancaBitolas = [painel, &ctx] {
        if (!painel) return true;
        return ConfirmarMudancaBitolas(ctx, painel->Cargas(), [painel] {
            if (painel) painel->DesenhaArmadura();
        });
    };
}

} // namespace vendrix
