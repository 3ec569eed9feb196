// Design strengths, strains, shear limits and bar areas of the calculation's concrete and steel, as
// the design run, the section design, the stirrups and the bar layout use them.
#pragma once

#include <string>

namespace vendrix {

struct Programa;

// Stresses in kgf/cm2, strains in per mille, areas in cm2.
struct Materiais {
    double Fck = 0;            // kgf/cm2
    std::string ClasseAco;     // last character of Aco: "A", "B" or a blank
    double Fyk = 0;            // kgf/cm2
    double GamaC = 0, GamaS = 0;
    double AreaEstribo = 0, AreaFerro1 = 0, AreaFerro2 = 0;
    double ModuloAco = 0;      // kgf/cm2
    double Tolerancia = 0.0001;
    double TensaoConcreto = 0; // 0.85 fcd
    double Fyd = 0, FydEstribo = 0;
    double TauC = 0;
    double Eyd = 0;
    double TensaoAco2 = 0;     // steel stress at a strain of 2 per mille
    double TaxaEstriboMinima = 0;
    double TauRd2 = 0;
};

// The derived values from Fck, Fyk, ClasseAco, GamaC and GamaS already in `m` and the steel modulus in
// MPa. A zero divisor raises error 11, a result that is not a number error 6.
void DerivaMateriais(Materiais& m, double moduloEsMPa);

// Fck (MPa) and Aco ("CA50A": Fyk from characters 3 and 4, class from the fifth) into `m`; a steel
// designation without a number there raises error 13.
void MateriaisAco(Materiais& m, double fckMPa, const std::string& aco);

// The design run's reading of the materials: Fck of the current Calculos row (kgf/cm2 in
// the materials only: CalculoAtual.Fck stays in MPa), the steel of CalculoAtual, the areas of the gauges Estribo,
// Ferro1 and Ferro2 from the gauge catalogue (a gauge that is not there gives area 0; Ferro1 and
// Ferro2 are then set to 0 in CalculoAtual), and the derived values.
Materiais LerMateriais(Programa& ctx);

} // namespace vendrix
