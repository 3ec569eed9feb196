// A recess of a double-T beam seen from the side, as every beam model draws it.
#pragma once

#include "drawings/formwork/contexto_desenho_forma.h"

#include <functional>
#include <optional>

namespace vendrix {

// Where the line through two points meets the beam's end face; none when they run parallel.
using CorteNaFace = std::function<std::optional<PontoPlano>(PontoPlano, PontoPlano)>;

// One recess: its outline on the flange faces (`mesa`) and its outline on the web face (`alma`),
// corner i of one facing corner i of the other. When `alem`, the recess reaches past the end face:
// both outlines are cut at it and listed open, without the edges between them; otherwise both are
// listed closed, then the four edges joining their corners.
void DesenhaCavaLateral(ContextoDesenhoForma& c, PontoPlano (&mesa)[4], PontoPlano (&alma)[4], bool alem,
                        const CorteNaFace& naFace);

} // namespace vendrix
