// Printing the selected drawing, fitted to the paper and turned to its shape.
#pragma once

namespace vendrix {

struct Programa;

// Prints DesenhoSelecionado: its extents fitted to the paper, landscape when wider than high. With no
// drawing selected it asks the user to click one and prints nothing.
void ImprimirDesenho(Programa& ctx);

} // namespace vendrix
