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
    // Through the print dialog, as the report and the tables print: the user chooses the printer
    // or a PDF file, and a print that did not happen is said.
    CadExecute(d, CadGetWindow(d), 902);
    std::string pdf;
    const int resultado = CadPrintGetResult(&pdf);
    if (resultado == 1 || resultado == 2 || !ctx.dialogos) return;
    ctx.dialogos->Informacao("Imprimir", TextoDesenhoNaoImpresso(pdf, resultado != 0), Icone::Exclamacao);
}

std::string TextoDesenhoNaoImpresso(const std::string& arquivoPdf, bool tentada) {
    // No window took the print command: no printer was tried, and none is blamed.
    if (!tentada) return "O desenho não foi impresso: não há janela de desenho aberta para imprimi-lo.";
    if (!arquivoPdf.empty())
        return "O desenho não foi impresso: o arquivo " + arquivoPdf + " não pôde ser gravado.";
    return "O desenho não foi impresso: a impressora não pôde ser usada.";
}

} // namespace vendrix
