// Printing the selected drawing, fitted to the paper and turned to its shape.
#pragma once

#include <string>

namespace vendrix {

struct Programa;

// Prints DesenhoSelecionado: its extents fitted to the paper, landscape when wider than high. With no
// drawing selected it asks the user to click one and prints nothing.
// The print goes through the print dialog; a print that failed is told to the user.
void ImprimirDesenho(Programa& ctx);

// What the user is told when the drawing was not printed; `arquivoPdf` is the PDF file the print
// went to, empty for a printer; `tentada` false when no drawing window ran the print at all.
std::string TextoDesenhoNaoImpresso(const std::string& arquivoPdf, bool tentada = true);

} // namespace vendrix
