// Rewriting the derived Secoes rows of the current form-work from its measures, its key sections and
// the section type chosen for it, each time the form-work is stored or redrawn.
#pragma once

#include <cstdint>

namespace vendrix {

struct ModeloPadrao;
struct Programa;
class TelaForma;

// How GravaSecoesForma meets a failing step. The screen's redraw skips it and goes on; the store,
// which runs in one transaction, lets it through so the whole store is undone. In both a missing
// derived row is skipped and a box that holds no number leaves its value unwritten (a measure 0).
enum class FalhaPasso { Ignora, Propaga };

// Reads M01..M18 from the screen into MedidasPeca, then rewrites the derived rows of CodigoPecaAtual
// by the model code of ModeloAtual (V001, V002, V003, P001; any other code writes nothing). Rows are
// only changed, never added or removed. Rows derived from a key row the form-work lacks are left
// as they are (after LerSecao's message). The calculation and the current slope are not touched.
void GravaSecoesForma(Programa& ctx, const TelaForma& tela, FalhaPasso falhas = FalhaPasso::Ignora);

// Adds to the form-work `codigo` each section of model `m` it does not hold, as the model gives it:
// all of them to a new form-work, and to one a repair left without some of them the ones it lost,
// never a second row of a number it holds.
void LancaSecoesModelo(Programa& ctx, std::int32_t codigo, const ModeloPadrao& m);

} // namespace vendrix
