// The frame sheet: the whole portal frame assembled from the calculation's column and beam
// form-works, with the ground line, the tie rod, the wall of an extended building, the column and
// span dimensions and a title block that ends with the tie rod's verdict, the beam's deflection
// marked when it is past the allowed one. Drawn on the program's main drawing (DesenhoPrincipal),
// from nothing each time.
//
// Sheet frame: cm, the origin at the top of the left column on its reference line, x to the right,
// y upward; the ground at y = -PeDireito x 100.
#pragma once

namespace vendrix {

struct Programa;

// The sheet of CalculoAtual: form-works found by name in the catalogue, the largest beam deflection
// and the tie force read from the result files of the last calculation (read only). Leaves the
// current piece describing the beam form-work; CalculoAtual and AnguloInclinacao stay as they were,
// the beam drawn at its form-work's slope whatever roof slope the calculation has.
void DesenharPortico(Programa& ctx);

// The column of the current piece (MedidasPeca of a column) drawn whole as block "Pilar" on a freshly
// purged and restyled drawing and inserted at the origin. Lengths in cm.
void InserirPilarPortico(Programa& ctx, double PeDireito, double Engaste, double AlturaViga);

// The beam of the current piece drawn as block "Viga" for half of `Vao` (cm) and inserted at the
// origin turned by its slope, one routine per beam model.
void InserirVigaV001(Programa& ctx, double Vao);
void InserirVigaV002(Programa& ctx, double Vao);
void InserirVigaV003(Programa& ctx, double Vao);

} // namespace vendrix
