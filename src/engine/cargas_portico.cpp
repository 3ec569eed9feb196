/*
 * Computes a calculation's wind line loads and runs the wind and gravity load cases through the
 * solver picked by structure type and ridge. CalculaVento first refreshes the loads through
 * CalculaCargasVento. On types 0 and 1 it then splits them into a symmetric part for the solver
 * and an antisymmetric part for CalculaVentoAntissimetrico; on types 2 and 3 the loads go to the
 * solver as they are. A type outside 0..3 has no solver, so neither case writes anything to the
 * analysis.
 */
#include "engine/cargas_portico.h"

#include "data/programa.h"
#include "engine/solvers_portico.h"

namespace vendrix {

namespace {

using Solver = void (*)(AnalisePortico&, bool, double, double);

// The solver of a structure type and ridge; none for a type outside 0..3.
Solver SolverDaEstrutura(std::int16_t estrutura, bool rotulada) {
    switch (estrutura) {
    case 0: return rotulada ? CalculaGalpaoTiranteRotulado : CalculaGalpaoTirante;
    case 1: return rotulada ? CalculaGalpaoSemTiranteRotulado : CalculaGalpaoSemTirante;
    case 2: return CalculaAmpliacaoLateral;
    case 3: return CalculaAbrigoLateral;
    default: return nullptr;
    }
}

} // namespace

void CalculaCargasVento(Programa& ctx) {
    const auto& c = ctx.CalculoAtual;
    auto& s = ctx.Calculo;
    // All four loads are zeroed first, so a type outside 0..3, or walls turned off, leaves zeros
    // rather than an earlier calculation's values.
    s.CargaVentoTa = s.CargaVentoTb = s.CargaVentoParEsq = s.CargaVentoParDir = 0;
    // Spacing times pressure gives a line load: spacing 5 and pressure 60 give 300, so CoefTa 0.8
    // takes 240 off the dead load on slope A.
    const double pressao = c.Espacamento * c.PressaoVento;
    const bool paredes = EhVerdadeiro(c.OpcaoParedes);
    if (c.Estrutura == 0 || c.Estrutura == 1) {
        s.CargaVentoTa = c.CargaNoDezavazAemAC - pressao * c.CoefTa;
        s.CargaVentoTb = c.CargaNoDezavazAemAC - pressao * c.CoefTb;
        if (paredes) {
            s.CargaVentoParEsq = pressao * c.CoefParEsq;
            s.CargaVentoParDir = pressao * c.CoefParDir;
        }
    } else if (c.Estrutura == 2 || c.Estrutura == 3) {
        s.CargaVentoTa = c.CargaNoDezavazAemAC - pressao * c.CoefTa;
        // Types 2 and 3 have only slope A and the left wall; Tb and the right wall stay 0.
        if (paredes) s.CargaVentoParEsq = pressao * c.CoefParEsq;
    }
}

void CalculaVento(Programa& ctx, AnalisePortico& a) {
    CalculaCargasVento(ctx);
    const auto& s = ctx.Calculo;
    const auto estrutura = ctx.CalculoAtual.Estrutura;
    auto solver = SolverDaEstrutura(estrutura, EhVerdadeiro(ctx.CalculoAtual.Rotulada));
    if (!solver) return;
    if (estrutura == 0 || estrutura == 1) {
        // The two wall loads act the same way (from the left wall to the right): their half
        // difference is symmetric on the two columns, their half sum antisymmetric.
        solver(a, true, (s.CargaVentoTb + s.CargaVentoTa) / 2, (s.CargaVentoParEsq - s.CargaVentoParDir) / 2);
        // With Ta 100 and Tb 300, the symmetric part is 200 and the antisymmetric part is 100:
        // their sum gives back Tb and their difference gives back Ta.
        CalculaVentoAntissimetrico(a, (s.CargaVentoTb - s.CargaVentoTa) / 2,
                                   (s.CargaVentoParDir + s.CargaVentoParEsq) / 2);
    } else {
        solver(a, true, s.CargaVentoTa, s.CargaVentoParEsq);
    }
}

void CalculaCargasVerticais(Programa& ctx, AnalisePortico& a) {
    // The gravity case passes false and no horizontal load.
    if (auto solver = SolverDaEstrutura(ctx.CalculoAtual.Estrutura, EhVerdadeiro(ctx.CalculoAtual.Rotulada)))
        solver(a, false, ctx.CalculoAtual.CargaNoPorticoComAC, 0.0);
}

} // namespace vendrix
