// The stirrup zones under a beam's elevation: which design station gives each zone its spacing.
#pragma once

#include <optional>
#include <vector>

namespace vendrix {

struct ZonaEstribo {
    double Comprimento = 0; // cm
    double Centro = 0;      // X of the zone's middle
    double Espacamento = 0; // cm, a whole number
};

// Walking the stations k = 0..38 (k x passo along the rafter), a zone takes the rounded spacing
// (ArredondarBarras) of the last station at or before its centre: the station before the first
// one past the centre (station 0 when that is station 0), one zone per station, in zone order. A
// zone whose centre lies beyond the last station takes the last station's spacing.
void EspacamentosZonas(std::vector<ZonaEstribo>& zonas, const std::vector<double>& espacamentos, double passo);

// The rounded (ArredondarBarras) mean spacing of the stations that lie strictly within `extensao`
// of the column end (k x passo < extensao); none when no station does.
std::optional<double> EspacamentoMedioAte(const std::vector<double>& espacamentos, double passo, double extensao);

} // namespace vendrix
