// The sketch of a stored form-work by its model: the key sections of the model read from Secoes,
// then the model's sketch driver, which reads the measures from the screen's boxes.
#pragma once

#include "cadengine/cad_api.h"

#include <string>

namespace vendrix {

struct Programa;
class TelaForma;

// Fills GeometriaSecao (H, B1), DimensoesPeca and NervuraPeca from the Secoes rows of
// CodigoPecaAtual that the model `modelo` (its first four characters) names, sets TipoSecaoPeca to
// `tipoSecao`, and draws the sketch on `desenho`. A missing row leaves its targets as they were.
// False, with nothing read or drawn, for a model without a sketch driver.
bool DesenhaModeloForma(Programa& ctx, TelaForma& tela, const std::string& modelo, int tipoSecao,
                        CadHandle desenho, CadHandle janela);

// The sketch driver of the model alone, over the key sections already in the program context.
bool DesenhaEsboco(Programa& ctx, TelaForma& tela, const std::string& modelo, CadHandle desenho, CadHandle janela);

} // namespace vendrix
