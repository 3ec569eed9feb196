// The dispatcher of the result diagrams: rebuilds the main drawing from nothing with the frame, its
// supports and the one diagram asked for, running the calculation first when its result files are
// not current, and sets the panel's scale slider for that diagram.
#pragma once

#include "drawings/frame/estado_diagramas.h"

#include <array>

namespace vendrix {

struct Programa;

// The current scales, slider maxima and slider steps the program starts with (moment, shear,
// normal force, deformation in each group).
std::array<double, 12> EscalaDiagramasIniciais();

// Slider maximum and position for the diagram of scale index `indice` (0 moment .. 3 deformation):
// the maximum as a whole number, the position the current scale over the step, halves to even.
struct PosicaoEscala {
    int Maximo = 0, Posicao = 0;
};
PosicaoEscala PosicaoEscalaTudo(const std::array<double, 12>& escalas, int indice);

// Purges and restyles `h`; with no diagram asked for, hides the scale controls and stops there.
// Otherwise draws the frame, defines the arrow blocks, runs the calculation when CalculoEfetuado is
// False (whatever it then reports, the diagram is drawn from the files as they stand), and draws the
// first diagram asked for in the order normal force, shear, moment, deformation, loads.
void MostraDiagrama(Programa& ctx, CadHandle h, CadHandle janela, const SelecaoDiagrama& sel,
                    ControlesEscala& controles, EstadoDiagramas& est);

} // namespace vendrix
