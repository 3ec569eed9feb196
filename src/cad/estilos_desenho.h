// The styles every drawing of the program is given after a purge (nine layers, the "dashed" line
// type, the text style "Texto", the dimension and multiline styles), and the layer roles by which a
// drawing routine says where its next entities go.
#pragma once

#include "cadengine/cad_api.h"

#include <cstdint>
#include <string>

namespace vendrix {

struct Programa;

// What a restyle takes from the program: the cover (cm) and main gauge (mm) of the current
// calculation; it leaves the identifier of "Texto" in EstiloTexto. The program's font and line types
// are found through the engine's folders (ConfiguraCadPadrao).
struct FonteEstilos {
    double Cobrimento = 0;
    double Ferro1 = 0;
    std::int32_t EstiloTexto = 0;
};

// Layers, text style, "dashed" and then the dimension and multiline styles. Leaves "dashed" and
// "Texto" current and chooses no layer, dimension or multiline style.
void CriarEstilosDesenho(CadHandle h, FonteEstilos& fonte);
// The same from the program context; the text style's identifier goes to its drawing state.
void CriarEstilosDesenho(Programa& ctx, CadHandle h);
// The dimension styles "Secao" and "Elemento", then the multiline styles.
void CriarEstilosCota(CadHandle h, FonteEstilos& fonte);
// The multiline styles "Elemento" and "Secao".
void CriarEstilosMultilinha(CadHandle h, const FonteEstilos& fonte);

// Layer roles 1..10: a line type, then the role's layer by name. Role 10 asks for a layer the
// restyle never makes, so the current layer stays; a role outside 1..10 changes nothing.
void DefinirCamada(std::int16_t CodigoCamada, CadHandle h);

// The layer each role asks for ("" outside 1..10).
const char* CamadaDoPapel(int CodigoCamada);

} // namespace vendrix
