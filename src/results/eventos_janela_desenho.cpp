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
    m.AoClicarDesenho = [painel, &ctx](CadHandle h, int botao, int teclas, int x, int y, double X, double Y,
                                       double Z) {
        auto& d = ctx.Desenho;
        if (h == d.DesenhoPrincipal) d.DesenhoSelecionado = h;
        if (!EhVerdadeiro(d.TelaDesenho) || !painel || !painel->Rotinas.MudaBitola) return;
        painel->Rotinas.MudaBitola(h, botao, teclas, x, y, X, Y, Z);
    };
    m.AoTeclar = [painel, &ctx](CadHandle, int tecla, int, int, int) {
        const int topico = TopicoAjuda(ctx, tecla);
        if (topico != 0 && painel) painel->Principal().MostraAjuda(topico);
    };
    m.AoMudarVista = [](CadHandle, int) {};
    return m;
}

} // namespace vendrix
