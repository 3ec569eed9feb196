// Values the calculation screen derives while the engineer types: the line loads on one frame, with
// and without the live load, and the tie-rod area, resistance and area in square metres.
#pragma once

#include "data/calculo_atual.h"

#include <optional>

namespace vendrix {

struct Programa;

struct CargasLinha {
    double SemAcidental = 0; // kgf/m, CargaNoDezavazAemAC
    double ComAcidental = 0; // kgf/m, CargaNoPorticoComAC
};

// The roof loads over the purlin spacing, plus the self weight on the frame; none when the purlin
// spacing is 0 (the loads then keep their values).
std::optional<CargasLinha> CalculaCargasLinha(const CalculoAtualDados& c);
// The same, stored into CargaNoDezavazAemAC and CargaNoPorticoComAC.
void FazendoContas(Programa& ctx);

// Area (cm2) of the bar gauge `bitola` (mm) in Ferragem, matched as a number; 0 when the catalogue
// has no such gauge.
double AreaBitola(Programa& ctx, double bitola);
// The area of a gauge of the catalogue (the first row of that diameter in the catalogue's order), or
// none when the catalogue does not hold it. Gauges are matched as numbers.
std::optional<double> ProcuraAreaBitola(Programa& ctx, double bitola);
// Two gauges are the same diameter when they differ by no more than this (mm), their text aside.
double FolgaBitola(double bitola);
// Whether `area` (cm2) can be the area of a bar of gauge `bitola` (mm): within half and twice the
// area of a round bar of that diameter, which leaves room for any catalogue's rounding and ribs.
bool AreaDeBitola(double bitola, double area);

struct ValoresTirante {
    double Area = 0;        // cm2, TiranteArea
    double Resistencia = 0; // kgf, tension in MPa x area x 10
    double AreaM2 = 0;      // m2, for the solvers
};

// `quantidade` bars of `areaBarra` (cm2) each, at `tensao` (MPa).
ValoresTirante CalculaValoresTirante(double quantidade, double areaBarra, double tensao);
// The same with the bars' gauge `bitola` (mm) looked up in the catalogue (area 0 when it lacks it).
ValoresTirante CalculaValoresTirante(Programa& ctx, double quantidade, double bitola, double tensao);
// The tie-rod values of CalculoAtual into TiranteArea, ResistenciaTirante and AreaTiranteM2.
void CalculoTirante(Programa& ctx);

} // namespace vendrix
