#include "results/eventos_janela_desenho.h"

#include "base/numeros.h"
#include "cad/sonda_secao.h"
#include "data/programa.h"
#include "results/capa.h"
#include "shell/principal.h"

#include <QPointer>

namespace vendrix {

ManipuladoresDesenho EventosJanelaDesenho(Capa& capa) {
    QPointer<Capa> painel(&capa);
    Programa& ctx = capa.Principal().Contexto();
    ManipuladoresDesenho m;
    m.AoMoverMouse = [painel](CadHandle, int, int, int, int, double X, double Y, double) {
        if (painel) painel->Principal().DefineTextoPainel(2, QString::fromStdString(TextoCoordenadas(X, Y)));
    };
    // The gauge change plugged into the panel replaces this click (Rotinas.EventosDesenho).
    m.AoClicarDesenho = [&ctx](CadHandle h, int, int, int, int, double, double, double) {
        if (h == ctx.Desenho.DesenhoPrincipal) ctx.Desenho.DesenhoSelecionado = h;
    };
    m.AoTeclar = [painel, &ctx](CadHandle, int tecla, int, int, int) {
        const int topico = TopicoAjuda(ctx, tecla);
        if (topico != 0 && painel) painel->Principal().MostraAjuda(topico);
    };
    m.AoMudarVista = [](CadHandle, int) {};
    return m;
}

} // namespace vendrix
