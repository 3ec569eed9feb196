// Loading a stored cross-section of the current form-work into the current section, writing the
// fields of a section row, and the web depth of the section row being written.
#pragma once

#include "data/geometria_secao.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vendrix {

struct Programa;
namespace db {
class Recordset;
}

// Loads section `numeroSecao` of CodigoPecaAtual from TabSecoes into GeometriaSecao (type, the nine
// dimensions, then the flange depths). When the form-work has no such section it shows "Não encontrei
// secao para pegar dados" and leaves GeometriaSecao as it was. Returns whether the row was found.
bool LerSecao(Programa& ctx, std::int16_t numeroSecao);

// H and B1 (cm) of the first stored row of section `numero` of form-work `codigoPeca`, read from the
// database; none when the form-work has no such row. An empty H or B1 raises.
struct AlturaLarguraSecao {
    double H = 0, B1 = 0;
};
std::optional<AlturaLarguraSecao> LeAlturaLarguraSecao(Programa& ctx, std::int32_t codigoPeca, int numero);

// Type and the nine dimensions of the current row of a Secoes recordset.
void CopiaCamposSecao(const db::Recordset& rs, GeometriaSecaoDados& g);

// The row in edit (added or changed) on a Secoes recordset made section `numero` of form-work
// `codigoPeca`, of type `tipo`, with the nine measures in the order of CamposMedidasSecao.
void EscreveCamposSecao(db::Recordset& rs, std::int32_t codigoPeca, std::int16_t numero, std::int16_t tipo,
                        const std::array<double, 9>& medidas);

// Web depth of the type-3 row in edit on TabSecoes: B2, Hi1 and the angles come from the row, H and
// B1 from GeometriaSecao; B2, Hi1 and the resulting depth Hi2 are left in GeometriaSecao.
void CalculaCotaSecao(Programa& ctx);

} // namespace vendrix
