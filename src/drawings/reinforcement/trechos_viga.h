// The details of a beam's runs of extra bars, which the beam drawings lay out alike: each run is a
// copy of the main bar detail of its face, stacked by its line and cut to the run's extent by
// distances from one corner of that detail, then labelled; a run that neither starts at the column
// end nor reaches the ridge also gets a dimension.
#pragma once

#include "drawings/reinforcement/contexto_armadura.h"

#include <cstddef>

namespace vendrix {

struct ModelosTrechosViga {
    // Main bar details copied for the runs of the positive face (top) and of the negative face
    // (bottom), their vertices numbered from the ridge end.
    Polilinha Superior, Inferior;
    // Vertex (from 1) of each template the cuts measure from; the cut keeps to the part of the
    // template between its ridge end and this corner.
    std::size_t CentroSuperior = 0, CentroInferior = 0;
    // Vertex of the uncut copy that carries the label of a run from the column end.
    std::size_t RotuloSuperior = 0, RotuloInferior = 0;
    bool Beiral = false;   // the beam has an overhang: positive-face lines stack 30 apart
    double H = 0;          // else they stack H apart, the first `Afastamento` off its template
    double Afastamento = 5.0;
    // Added to the end of a run from the column end before it is cut, per face (the overhang's
    // length where such runs are measured from the tip).
    double AcrescimoSuperior = 0, AcrescimoInferior = 0;
    double ComprimentoInclinado = 0; // where a run reaching the ridge ends
    // A run inside the rafter is labelled at its detail's last vertex (its column-end end) rather
    // than its second.
    bool RotuloNoFim = false;
    // A positive-face run from the column end that is cut is labelled at the point its cut is
    // measured from (vertex CentroSuperior, `AcrescimoSuperior` farther along X: the top of the
    // column's outer face under an overhang) rather than at vertex RotuloSuperior.
    bool RotuloNoCentroDoCorte = false;
};

// Draws the detail of every run of the drawing's context, in file order, keeping each detail's
// handle and length in its run. A cut the template cannot hold is an error, not a bar left uncut
// under a wrong label.
void DesenhaTrechosViga(ContextoArmadura& a, const ModelosTrechosViga& m);

} // namespace vendrix
