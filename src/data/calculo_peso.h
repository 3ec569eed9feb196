// Length of the calculation's column or beam piece and the mean weight per metre of its concrete,
// integrated over the form-work's segments and sections (prismoidal rule, 2500 kgf/m3).
#pragma once

#include <cstdint>
#include <string>

namespace vendrix {

struct FormaLida;
struct Programa;

inline constexpr double DensidadeConcreto = 2500; // kgf/m3

// `nome` is the NomePeca of a form-work of `tipoPeca` (0 column, 1 beam). When ComprimentoPeca is 0
// it is first set from CalculoAtual (column: PeDireito + Engastamento; beam: one sloped rafter,
// Vao / 2 / cos(slope), at the slope InclinacaoDaViga gives for that form-work and the calculation's
// Inclinacao); ComprimentoPilar or ComprimentoViga follow it, in metres.
// CodigoPecaAtual becomes the form-work's code (0 when there is none). With a zero length or no such
// form-work it returns 0 and leaves PesoMetroPilar / PesoMetroViga as they were; otherwise it sets
// the one of that kind to the weight per metre (kgf/m) and returns it.
// Positions are taken from the start of the piece: a beam's rows as stored, a column's (stored from 0
// downward) negated. A segment that spans the start counts from there, with its section interpolated
// at the start; rows wholly before the start, or starting at its end or beyond, are not weighed, and
// neither they nor a row of no length change anything: the weight is the one without them (a
// form-work whose other rows stop short of the end is still extended to it). The first segment
// weighed counts from the start of the piece even when its row starts after it, also when it crosses
// the end of the piece.
// A weight that cannot be worked out (a database failure, a segment naming a section the form-work
// lacks, a field without a value, a form-work whose segments cover none of the piece) raises, naming
// the form-work: a weight made of the segments that could be read would understate the self weight.
double CalculoPeso(Programa& ctx, const std::string& nome, std::int16_t tipoPeca);

// The same for the form-work of key `codigoPeca` (0: none), as the form-work store weighs its own piece;
// a form-work without any segment row (a model that has none) weighs 0 here.
double CalculoPesoPorCodigo(Programa& ctx, std::int32_t codigoPeca, std::int16_t tipoPeca);

// The weight per metre of a beam piece of a frame of span `vao` (m) on the beam form-work `viga` (its
// rows as read) laid out at `inclinacao` degrees (FormaNaInclinacao): the self weight the program
// proposes for a calculation stated at that slope on that form-work. Raises as CalculoPeso does; the
// program's state is left as it was.
double PesoVigaNaInclinacao(Programa& ctx, const FormaLida& viga, double vao, double inclinacao);

// The length (cm) of one rafter of a frame of span `vao` (m) whose beam slopes at `inclinacao`
// (degrees): half the span along the slope, as a beam piece is weighed.
double ComprimentoVigaNoVao(double vao, double inclinacao);

} // namespace vendrix
