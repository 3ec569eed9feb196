// The details of a beam's runs of extra bars, which the beam drawings lay out alike: each run is a
// copy of the main bar detail of its face, stacked by its line and cut to the run's extent, then
// labelled; a run that neither starts at the column end nor reaches the ridge also gets a dimension.
//
// Both faces measure the runs' positions from one origin, as the bar layout does: position p is the
// plumb line (square to the ground once the rafter stands at its slope) that meets the top face p
// along the rafter from the top of the column-end plumb line; the ridge's plumb cut is at the
// rafter's length along the slope. A run on either face is cut where its copy crosses the plumb
// lines of its start and end, so a run found on both faces is cut at the same sections. A bar that
// begins farther on than a run's start (past the cover at the column end, or on the seat's bar line
// of a haunched beam) carries the run from where it begins over the run's whole length: both cuts
// move on by that much, the end stopping at the bar's ridge corner at the most.
#pragma once

#include "drawings/reinforcement/contexto_armadura.h"

#include <cstddef>

namespace vendrix {

struct ModelosTrechosViga {
    // Main bar details copied for the runs of the positive face (top) and of the negative face
    // (bottom), their vertices numbered from the ridge end (vertex 2 is the ridge corner), and how
    // far each lies above (+) or below (-) its bar in place in the elevation.
    Polilinha Superior, Inferior;
    double DeslocamentoSuperior = 0, DeslocamentoInferior = 0;
    // Position 0 in the elevation (the top of the column-end plumb line) and the tangent of the
    // form-work's slope, which tilts the plumb lines in the beam's own frame.
    Ponto Origem;
    double Tangente = 0;
    // Vertex of the uncut copy that carries the label of a run from the column end.
    std::size_t RotuloSuperior = 0, RotuloInferior = 0;
    bool Beiral = false;   // the beam has an overhang: positive-face lines stack 30 apart
    double H = 0;          // else they stack H apart, the first `Afastamento` off its template
    double Afastamento = 5.0;
    double ComprimentoInclinado = 0; // where a run reaching the ridge ends
    // A run inside the rafter is labelled at its detail's last vertex (its column-end end) rather
    // than its second.
    bool RotuloNoFim = false;
    // A positive-face run from the column end that is cut is labelled where its copy meets position
    // 0 (the top of the column's outer face, or the copy's column-end corner when the bar stops
    // short of it) rather than at vertex RotuloSuperior.
    bool RotuloNaOrigem = false;
};

// Draws the detail of every run of the drawing's context, in file order, keeping each detail's
// handle and length in its run. A run outside the rafter (starting before 0, ending past its length,
// or ending before it starts) is an error, not a bar drawn under a wrong label; an end past the
// bar's ridge corner is taken at that corner. Positions are compared with a tolerance far below a
// millimetre: the rafter length worked out here again may differ from the run's in the last digits.
void DesenhaTrechosViga(ContextoArmadura& a, const ModelosTrechosViga& m);

// The position (cm from the column-end plumb line) of a point of a copy that lies `deslocamento`
// above (+) or below (-) the elevation.
double PosicaoNaViga(const ModelosTrechosViga& m, Ponto q, double deslocamento);

// The abscissa on a copy (lying `deslocamento` from the elevation) where its run from the ridge
// corner towards the eave end first reaches position p; short of the bar's reach, the corner where
// the run stops (the ridge corner, or where it turns back at the column end).
double AbscissaNaPosicao(const ModelosTrechosViga& m, const Polilinha& copia, double deslocamento, double p);

} // namespace vendrix
