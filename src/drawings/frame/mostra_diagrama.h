// The dispatcher of the result diagrams: rebuilds the main drawing from nothing with the frame, its
// supports and the one diagram asked for, running the calculation first when its result files are
// not current, and sets the panel's scale slider for that diagram.
#pragma once

#include "drawings/frame/estado_diagramas.h"

namespace vendrix {

struct Programa;
struct EstadoDesenho;

// Slider maximum and position for the diagram whose triple starts at `indice` of EscalaDiagramas
// (EscalaFletor ...): the maximum as a whole number, the position the current scale over the step,
// halves to even.
struct PosicaoEscala {
    int Maximo = 0, Posicao = 0;
};
PosicaoEscala PosicaoEscalaTudo(const EstadoDesenho& d, int indice);

// Purges and restyles DesenhoPrincipal; with no diagram asked for, hides the scale controls and
// stops there. Otherwise draws the frame, defines the arrow blocks, runs the calculation when
// CalculoEfetuado is False (whatever it then reports, the diagram is drawn from the files as they
// stand), and draws the first diagram asked for in the order normal force, shear, moment,
// deformation, loads.
void MostraDiagrama(Programa& ctx, ControlesEscala& controles);

} // namespace vendrix
