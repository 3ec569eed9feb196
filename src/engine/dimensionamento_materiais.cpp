// Materials of the design: strengths, strains and shear limits, and the bar areas of the chosen gauges.
#include "engine/dimensionamento_materiais.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/campos.h"
#include "data/programa.h"
#include "engine/dimensionar_secao_aco.h"

#include <array>
#include <cmath>
#include <optional>

namespace vendrix {

namespace {

double Potencia(double base, double expoente) { return VerificaFinito(std::pow(base, expoente)); }

// Areas of the stirrup gauge, Ferro1 and Ferro2 from the gauge catalogue in one query, each from the
// first row of its gauge in the catalogue's order; a gauge that is not there has none.
std::array<std::optional<double>, 3> AreasBitolas(Programa& ctx, const std::array<double, 3>& bitolas) {
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);
    auto rs = ctx.BancoDados->OpenSnapshot(
        "SELECT Bitola, Area FROM Ferragem WHERE Bitola IN (?, ?, ?) ORDER BY Bitola, rowid",
        {bitolas[0], bitolas[1], bitolas[2]});
    std::array<std::optional<double>, 3> areas;
    for (; !rs->Eof(); rs->MoveNext()) {
        const double bitola = rs->Double("Bitola");
        for (std::size_t i = 0; i < 3; ++i)
            if (!areas[i] && bitolas[i] == bitola) areas[i] = CampoDuplo(*rs, "Area");
    }
    return areas;
}

} // namespace

void MateriaisAco(Materiais& m, double fckMPa, const std::string& aco) {
    m.Fck = fckMPa * 10;
    // Aco is a text of five characters: a shorter designation ends in blanks.
    std::string texto = aco.substr(0, 5);
    texto.resize(5, ' ');
    m.ClasseAco = texto.substr(4, 1);
    double numero = 0;
    if (!TextoParaNumero(texto.substr(2, 2), numero)) LancaErro(NumeroErro::TipoIncompativel);
    m.Fyk = numero * 100;
}

void DerivaMateriais(Materiais& m, double moduloEsMPa) {
    m.ModuloAco = moduloEsMPa * 10;
    m.Tolerancia = 0.0001;
    m.TensaoConcreto = DivideVerificado(0.85 * m.Fck, m.GamaC);
    m.Fyd = DivideVerificado(m.Fyk, m.GamaS);
    m.FydEstribo = m.Fyd > 4350 ? 4350 : m.Fyd;
    m.TauC = 0.9 * Potencia(m.Fck / 10, 2.0 / 3.0);
    m.Eyd = DivideVerificado(m.Fyd * 1000, m.ModuloAco);
    if (m.ClasseAco == "B") m.Eyd += 2;
    m.TensaoAco2 = TensaoAco(2, m);
    m.TaxaEstriboMinima = DivideVerificado(0.2 * 1.4 * Potencia(m.Fck / 100, 2.0 / 3.0), m.Fyk / 10);
    m.TauRd2 = DivideVerificado(0.27 * (1 - m.Fck / 2500) * m.Fck, m.GamaC);
}

Materiais LerMateriais(Programa& ctx) {
    if (!ctx.TabCalculos) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& calc = ctx.CalculoAtual;
    Materiais m;
    const double fck = ctx.TabCalculos->Double("Fck");
    MateriaisAco(m, fck, calc.Aco);
    calc.Fck = m.Fck;
    m.GamaC = calc.GamaC;
    m.GamaS = calc.GamaS;

    const auto areas = AreasBitolas(ctx, {calc.Estribo, calc.Ferro1, calc.Ferro2});
    m.AreaEstribo = areas[0].value_or(0);
    m.AreaFerro1 = areas[1].value_or(0);
    m.AreaFerro2 = areas[2].value_or(0);
    if (!areas[1]) calc.Ferro1 = 0;
    if (!areas[2]) calc.Ferro2 = 0;
    DerivaMateriais(m, calc.ModuloEs);
    return m;
}

} // namespace vendrix
