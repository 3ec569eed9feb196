// The section probe of the form-work editor and the editor's handling of the events of its two
// drawings: a click on an outline of the sketch shows the cross-section at that point (markers
// across the piece, the section boxes, the figure and its properties), a click on a section-cut
// mark selects the mark and names its section. The editor gives its boxes through TelaForma and its
// own operations as functions, so that this code needs no window.
#pragma once

#include "cad/eventos_desenho.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vendrix {

struct Programa;
class TelaForma;

struct EditorSecoes {
    TelaForma* Tela = nullptr;
    // Blanks the section and property boxes (the editor's own operation).
    std::function<void()> LimparTextosSecao;
    // Draws the figure of a section type (1..4) from GeometriaSecao with its measured values.
    std::function<void(std::int16_t tipo)> DesenhaSecao;
    // Panel 2 of the status bar; the help topic of a context number.
    std::function<void(const std::string&)> MostraCoordenadas;
    std::function<void(int)> MostraAjuda;
};

// The cross-section at the clicked point (X, Y) of the sketch of the current piece.
void MostraSecaoNoPonto(Programa& ctx, EditorSecoes& editor, double X, double Y);

// Erases the probe's markers when they are shown.
void ApagaMarcadores(Programa& ctx);

// The editor's click on either of its drawings.
void AoClicarElementos(Programa& ctx, EditorSecoes& editor, CadHandle h, int botao, double X, double Y);

// The cursor position as the status bar shows it: "X = 12,5    Y = ,25".
std::string TextoCoordenadas(double X, double Y);

// The help topic of F1 in a drawing of the current piece: 5000 columns, 5500 beams; 0 for another key
// or another piece.
int TopicoAjuda(const Programa& ctx, int tecla);

// The four handlers the editor registers for its drawings.
ManipuladoresDesenho ManipuladoresElementos(Programa& ctx, EditorSecoes editor);

} // namespace vendrix
