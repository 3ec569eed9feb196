// The frame solvers of each structure type and the antisymmetric wind of the two-slope sheds.
//
// Each `Resolve...` function computes one load case in memory (redundants, forces and displacements
// at the 39 stations of the column and the rafter); each `Calcula...` function runs it on an
// analysis and puts its results into the images of the result files, with the tie-rod record and
// the compressed-tie fall-backs. q is the vertical line load on the rafter (kgf per metre of
// rafter), w the horizontal line load on the column (kgf/m).
#pragma once

#include "engine/analise_portico.h"

namespace vendrix {

// Shed with tie rod and rigid ridge: X1 tie force, X2 ridge moment, X3 base moment.
ResultadoSolver ResolveGalpaoTirante(const DadosPortico& d, double q, double w);
// Shed with tie rod and hinged ridge: X1 tie force, X2 base moment.
ResultadoSolver ResolveGalpaoTiranteRotulado(const DadosPortico& d, double q, double w);
// Shed without tie rod, rigid ridge: X1 ridge moment, X2 base moment.
ResultadoSolver ResolveGalpaoSemTirante(const DadosPortico& d, double q, double w);
// Shed without tie rod, hinged ridge: X1 base moment.
ResultadoSolver ResolveGalpaoSemTiranteRotulado(const DadosPortico& d, double q, double w);
// Lateral extension: column fixed at its base, the rafter's far end held; X1 horizontal and X2
// vertical force there.
ResultadoSolver ResolveAmpliacaoLateral(const DadosPortico& d, double q, double w);
// Lateral shelter: the free cantilever, statically determinate.
ResultadoSolver ResolveAbrigoLateral(const DadosPortico& d, double q, double w);
// Antisymmetric part of the wind on the left half of a two-slope shed: X1 base moment.
ResultadoSolver ResolveVentoAntissimetrico(const DadosPortico& d, double q, double w);

void CalculaGalpaoTirante(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar);
void CalculaGalpaoTiranteRotulado(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar);
void CalculaGalpaoSemTirante(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar);
void CalculaGalpaoSemTiranteRotulado(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar);
void CalculaAmpliacaoLateral(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar);
void CalculaAbrigoLateral(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar);

// Adds the antisymmetric wind onto the 78-record wind files of a two-slope shed: onto the left half,
// and with the signs of an antisymmetric load onto the right half. Runs once per wind case, after
// the symmetric solver.
void CalculaVentoAntissimetrico(AnalisePortico& a, double cargaViga, double cargaPilar);

} // namespace vendrix
