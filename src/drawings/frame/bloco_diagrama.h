// The making of a symbol block of the diagrams: its entities drawn at the block's base point,
// gathered in the drawing state's shared list of block entities (indexed from 1, left holding the
// last block made) and then handed to a named block.
#pragma once

#include "cadengine/cad_api.h"

#include <cstdint>

namespace vendrix {

struct EstadoDesenho;

class MontaBloco {
public:
    // Empties the shared list.
    MontaBloco(CadHandle h, EstadoDesenho& des);
    void Linha(double x1, double y1, double x2, double y2, int cor);
    // A circle of colour 7 about the base point, filled with a solid hatch of the given scale when
    // `escalaHachura` > 0.
    void Circulo(double raio, double escalaHachura);
    // The block of the listed entities, base point (0, 0, 0); returns its id.
    std::int32_t Fecha(const char* nome);

private:
    void Acrescenta(CadHandle e);
    CadHandle h_;
    EstadoDesenho& des_;
};

} // namespace vendrix
