// Loading a stored cross-section of the current form-work into the current section, and the web
// depth of the section row being written.
#pragma once

#include "data/geometria_secao.h"

#include <cstdint>

namespace vendrix {

struct Programa;
namespace db {
class Recordset;
}

// Loads section `numeroSecao` of CodigoPecaAtual from TabSecoes into GeometriaSecao (type, the nine
// dimensions, then the flange depths). When the form-work has no such section it shows "Não encontrei
// secao para pegar dados" and leaves GeometriaSecao as it was. Returns whether the row was found.
bool LerSecao(Programa& ctx, std::int16_t numeroSecao);

// Type and the nine dimensions of the current row of a Secoes recordset.
void CopiaCamposSecao(const db::Recordset& rs, GeometriaSecaoDados& g);

// Web depth of the type-3 row in edit on TabSecoes: B2, Hi1 and the angles come from the row, H and
// B1 from GeometriaSecao; B2, Hi1 and the resulting depth Hi2 are left in GeometriaSecao.
void CalculaCotaSecao(Programa& ctx);

} // namespace vendrix
