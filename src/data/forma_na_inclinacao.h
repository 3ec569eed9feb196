// A beam form-work as the form-work store lays it out at another slope than its own: the rows its
// slope sets (the segments, and the lowered sections of V002 and V003) worked out again from its
// measures and key sections, the rest as stored. The calculation screen weighs a calculation's beam
// at the slope its row was stored with, after the form-work's slope was edited.
#pragma once

#include "data/secao_posicao.h"

#include <span>
#include <utility>

namespace vendrix {

struct FormaLida;

// The depths the slope M05 sets in a V002 form-work of measures M (indices 1..18): rows 3 and 2,
// in that order, from the depths of rows 1 and 4.
std::pair<double, double> AlturasInclinadasV002(std::span<const double> M, double H1, double H4);

// The depth the slope M07 sets in a V003 form-work of measures M: row 3, from the depth of row 4.
double AlturaInclinadaV003(std::span<const double> M, double H4);

// The beam form-work `viga` (its rows as read), whose sections and segments the program holds as
// `peca`, laid out at `inclinacao` degrees. A form-work of a model without a slope of its own, or
// without the key section its layout needs, comes back as it is.
DadosPeca FormaNaInclinacao(const FormaLida& viga, const DadosPeca& peca, double inclinacao);

} // namespace vendrix
