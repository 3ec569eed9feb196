#include "results/escala_diagramas.h"

#include "base/numeros.h"

namespace vendrix {

int DiagramaDaEscala(const EstadoDesenho& d) {
    // The slider's own order, not the drawing order of the dispatcher.
    if (d.MostraFletor) return EscalaFletor;
    if (d.MostraCortante) return EscalaCortante;
    if (d.MostraNormal) return EscalaNormal;
    if (d.MostraDeformacao) return EscalaDeformacao;
    return -1;
}

std::string AlteraEscala(EstadoDesenho& d, int posicao) {
    const int i = DiagramaDaEscala(d);
    if (i < 0) return {};
    const auto k = static_cast<std::size_t>(i);
    d.EscalaDiagramas[k] = static_cast<double>(posicao) * d.EscalaDiagramas[k + 2];
    return TextoNumero(d.EscalaDiagramas[k]);
}

} // namespace vendrix
