#include "cad/imprimir_desenho.h"

#include "cadengine/cad_api.h"
#include "data/programa.h"

namespace vendrix {

void ImprimirDesenho(Programa& ctx) {
    const CadHandle d = ctx.Desenho.DesenhoSelecionado;
    if (d == 0) {
        if (ctx.dialogos)
            ctx.dialogos->Informacao("Escolha desenho", "Clique sobre o desenho que deseja imprimir", Icone::Informacao);
        return;
    }
    const double esquerda = CadGetExtentLeft(d), direita = CadGetExtentRight(d);
    const double topo = CadGetExtentTop(d), base = CadGetExtentBottom(d);
    // A drawing exactly as wide as high prints upright.
    CadPrintPutOrient(direita - esquerda > topo - base ? 2 : 1);
    CadPrintPutRect(esquerda, base, direita, topo);
    CadPrintPutScale(0);
    CadPrintPutOffset(3, 3);
    CadPrintAtCenter(1);
    CadExecute(d, CadGetWindow(d), 901);
}

} // namespace vendrix
