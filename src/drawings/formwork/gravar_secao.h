// The section store of the form-work editor: the section named in the label box takes the nine
// measures of the section boxes, is read back into the current section, and its figure and
// properties are shown.
#pragma once

#include "data/recusa_secao.h"
#include "drawings/formwork/contexto_desenho_forma.h"

#include <cstdint>
#include <optional>

namespace vendrix {

// Stores the section whose label ("S" and two digits) is in the screen's label box: nothing for an
// empty label; "Nao existe secao gravada" when the form-work has no such row. The nine boxes are all
// read before anything is written, so a box that is not a number stops the store with the row
// untouched; the row is written with the withdrawal of the results (DescartaResultados) in one
// transaction, and not at all when nothing changed or when no form-work is being inserted or altered
// (EmInsercao, EmAlteracao): the editor then only shows the row as stored. Then the
// figure of the section's type is drawn on the context's drawing (the section drawing) with the
// measure names, and the properties go to the property boxes; a type without a figure (4, or
// outside 1..4) leaves the figure and the property boxes empty. NumeroSecaoAtual takes the number.
// Boxes that would leave the section without area or centroid, or with a measure no form-work takes
// (RecusaMedidasSecao), are not stored: the row keeps its values, the figure and the properties show
// it, and the refusal is returned (nothing is raised and nothing said).
std::optional<RecusaSecao> GravarSecao(ContextoDesenhoForma& c, std::int16_t& NumeroSecaoAtual);

// The figure of GeometriaSecao, of type `tipo`, on the context's drawing and its properties in the
// property boxes; a type without a figure, or a section without area or centroid (MedidaSemSecao),
// leaves both empty.
void MostraFiguraSecao(ContextoDesenhoForma& c, std::int16_t tipo);

} // namespace vendrix
