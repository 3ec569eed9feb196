#include "data/cargas_derivadas.h"

#include "data/programa.h"

#include <cmath>

namespace vendrix {

std::optional<CargasLinha> CalculaCargasLinha(const CalculoAtualDados& c) {
    const double t = c.EspacoTerca;
    if (t == 0) return std::nullopt;
    const double s = c.Espacamento;
    const double a = s * c.PesoTerca;
    const double b = c.PesoCobertura * s * t;
    const double ac = c.CargaAcidental * s * t;
    const double d = c.OutrasCargas * s * t;
    return CargasLinha{(b + a + d) / t + c.PesoProprioNoPortico, (b + a + ac + d) / t + c.PesoProprioNoPortico};
}

void FazendoContas(Programa& ctx) {
    if (auto cargas = CalculaCargasLinha(ctx.CalculoAtual)) {
        ctx.CalculoAtual.CargaNoDezavazAemAC = cargas->SemAcidental;
        ctx.CalculoAtual.CargaNoPorticoComAC = cargas->ComAcidental;
    }
}

std::optional<double> ProcuraAreaBitola(Programa& ctx, double bitola) {
    // Gauges are compared as numbers, never through their text in the user's number format.
    const double folga = FolgaBitola(bitola);
    auto& tab = *ctx.TabFerragem;
    tab.FindFirst(db::Criteria::GreaterOrEqual("Bitola", bitola - folga) &&
                  db::Criteria::LessOrEqual("Bitola", bitola + folga));
    if (tab.NoMatch()) return std::nullopt;
    return tab.Double("Area");
}

double FolgaBitola(double bitola) { return 1e-9 * (1 + std::abs(bitola)); }

bool AreaDeBitola(double bitola, double area) {
    const double redonda = 3.14159265358979 * bitola * bitola / 400;
    return std::isfinite(area) && std::isfinite(redonda) && area >= redonda / 2 && area <= 2 * redonda;
}

double AreaBitola(Programa& ctx, double bitola) { return ProcuraAreaBitola(ctx, bitola).value_or(0.0); }

ValoresTirante CalculaValoresTirante(Programa& ctx, double quantidade, double bitola, double tensao) {
    return CalculaValoresTirante(quantidade, AreaBitola(ctx, bitola), tensao);
}

ValoresTirante CalculaValoresTirante(double quantidade, double areaBarra, double tensao) {
    ValoresTirante v;
    v.Area = quantidade * areaBarra;
    v.Resistencia = tensao * v.Area * 10;
    v.AreaM2 = v.Area / 10000;
    return v;
}

void CalculoTirante(Programa& ctx) {
    auto& c = ctx.CalculoAtual;
    auto v = CalculaValoresTirante(ctx, c.TiranteQde, c.TiranteBitola, c.TiranteTensao);
    c.TiranteArea = v.Area;
    ctx.Calculo.ResistenciaTirante = v.Resistencia;
    ctx.Calculo.AreaTiranteM2 = v.AreaM2;
}

} // namespace vendrix
