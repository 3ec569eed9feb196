// Materials of the design: strengths, strains and shear limits, and the bar areas of the chosen gauges.
#include "engine/dimensionamento_materiais.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/cargas_derivadas.h"
#include "data/programa.h"
#include "engine/dimensionar_secao_aco.h"

#include <cmath>

namespace vendrix {

namespace {

double Potencia(double base, double expoente) { return VerificaFinito(std::pow(base, expoente)); }

} // namespace

// Fck MPa times 10 gives kgf/cm2. "CA50A" reads "50", so Fyk = 5000 kgf/cm2 and the class is "A";
// "CA50" is padded to "CA50 " and gets a blank class.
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

// Reads GamaC, GamaS, Fck, Fyk and ClasseAco, so those must be set first. Fyd, ModuloAco and Eyd
// come before TensaoAco2 because TensaoAco uses them. FydEstribo caps the stirrup design stress at
// 4350 kgf/cm2, and class B adds 2 per mille to the yield strain.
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
    // Fck / 2500 in kgf/cm2 is fck / 250 in MPa.
    m.TauRd2 = DivideVerificado(0.27 * (1 - m.Fck / 2500) * m.Fck, m.GamaC);
}

Materiais LerMateriais(Programa& ctx) {
    if (!ctx.TabCalculos) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& calc = ctx.CalculoAtual;
    Materiais m;
    const double fck = ctx.TabCalculos->Double("Fck");
    MateriaisAco(m, fck, calc.Aco);
    // Both factors are set before DerivaMateriais, which divides by them.
    m.GamaC = calc.GamaC;
    m.GamaS = calc.GamaS;

    if (!ctx.TabFerragem) LancaErro(NumeroErro::ErroBancoGenerico);
    const auto estribo = ProcuraAreaBitola(ctx, calc.Estribo);
    const auto ferro1 = ProcuraAreaBitola(ctx, calc.Ferro1);
    const auto ferro2 = ProcuraAreaBitola(ctx, calc.Ferro2);
    m.AreaEstribo = estribo.value_or(0);
    m.AreaFerro1 = ferro1.value_or(0);
    m.AreaFerro2 = ferro2.value_or(0);
    // A gauge missing from the catalogue is cleared in the calculation itself, so later readers of
    // CalculoAtual see no bar there.
    if (!ferro1) calc.Ferro1 = 0;
    if (!ferro2) calc.Ferro2 = 0;
    DerivaMateriais(m, calc.ModuloEs);
    return m;
}

} // namespace vendrix
