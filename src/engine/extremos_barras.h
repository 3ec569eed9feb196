// Where the bar layout puts the ends of its runs, written once so that the layout that stores a run
// and the drawing that tests the run's ends against the same values get the very same bits.
#pragma once

namespace vendrix {

struct CalculoAtualDados;
struct Programa;

// x of the foot ends of the column's main bars (cm, 0 at the column top, negative towards the foot):
// the cover plus half the main gauge, from the foot of a column PeDireito + Engastamento long.
// `recuo` is Ferro1 / 20 + Cobrimento, `comprimento` the column's (PeDireito + Engastamento) x 100.
double InicioBarrasPilar(double recuo, double comprimento);
double RecuoBarrasPilar(const CalculoAtualDados& c);
double ComprimentoPilarCm(const CalculoAtualDados& c);
double InicioBarrasPilar(const CalculoAtualDados& c);

// The rafter's length along its slope from the eave to the ridge (cm): Vao x 50 / cos(slope). A
// slope of 90 degrees raises error 11. The calculation's is at its frame's one slope
// (InclinacaoDoCalculo), so the layout, the drawings and the bar list lay the rafter the analysis took.
double ComprimentoInclinadoViga(double vao, double inclinacao);
double ComprimentoInclinadoViga(Programa& ctx);

// Whether a run of piece `peca` (0 column, 1 rafter) from `comeco` to `fim` lies along the piece as the
// layout lays it: the column from its foot, at -comprimentoPilar (cm), to its head at 0; the rafter
// from 0 to its length along the slope; on either, start before end; each end up to rounding.
bool TrechoNaPeca(int peca, double comeco, double fim, double comprimentoPilar, double comprimentoViga);

} // namespace vendrix
