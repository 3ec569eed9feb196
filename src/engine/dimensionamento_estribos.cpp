// Stirrup spacing and minimum steel of a rafter or column section.
#include "engine/dimensionamento_estribos.h"

#include "base/numeros.h"

#include <algorithm>
#include <cmath>

namespace vendrix {

namespace {

// The shear stress tauWd = Vd / (Bw d) picks the spacing cap, and the minimum-stirrup and
// shear-stirrup spacings can then only shorten it. Minimum ratio example: Fck 250 kgf/cm2 and Fyk
// 5000 give 0.784 × 25^(2/3) / 4348 ≈ 0.00154, just above the 0.0015 floor.
Estribos EstribosViga(const EntradaEstribos& e, GeometriaSecaoDados& secao, const Materiais& m) {
    Estribos r;
    // The 1.15 here is part of the minimum ratio, not the steel's safety factor.
    double rho = DivideVerificado(0.784 * VerificaFinito(std::pow(m.Fck / 10, 2.0 / 3.0)), m.Fyk / 1.15);
    if (rho < 0.0015) rho = 0.0015;
    r.AsMinimo = e.AreaConcreto * rho;

    const double d = secao.H - e.Cobrimento;
    // Written back into the caller's section, so both the shear stress here and later readers of
    // secao use B1.
    if (secao.Bw == 0) secao.Bw = secao.B1;
    const double tauWd = DivideVerificado(e.CortanteCalculo, secao.Bw * d);

    double s;
    if (tauWd <= 0.67 * m.TauRd2) {
        s = std::min(0.6 * d, 30.0);
    } else if (tauWd <= m.TauRd2) {
        s = std::min(0.3 * d, 20.0);
    } else {
        r.SecaoInsuficiente = true;
        s = 0;
    }

    // Two legs of the stirrup gauge per spacing.
    const double pernas = 2 * m.AreaEstribo;
    // aswMinimo is stirrup area per 100 cm. Dividing it by the two-leg area gives stirrups per 100
    // cm, and 100 over that gives the spacing.
    const double aswMinimo = m.TaxaEstriboMinima * 100 * secao.Bw;
    const double s2 = DivideVerificado(100, DivideVerificado(aswMinimo, pernas));
    if (s > s2) s = s2;

    // Only the stress above TauC needs stirrups; at or below it the minimum spacing stands.
    const double tauSd = (tauWd - m.TauC) * 1.11;
    if (tauSd > 0) {
        const double asw = DivideVerificado(secao.Bw * 100 * tauSd, m.FydEstribo);
        const double s3 = DivideVerificado(100, DivideVerificado(asw, pernas));
        if (s > s3) s = s3;
    }
    r.EspacamentoEstribos = s;
    return r;
}

Estribos EstribosPilar(const EntradaEstribos& e, const GeometriaSecaoDados& secao, const Materiais& m) {
    Estribos r;
    double rho = DivideVerificado(0.15 * m.TensaoConcreto * e.NormalReduzida, m.Fyd);
    if (rho < 0.004) rho = 0.004;
    else if (rho > 0.008) rho = 0.008;
    // Halved because AsMinimo is per face.
    r.AsMinimo = e.AreaConcreto * rho / 2;

    double s = secao.H > secao.B1 ? secao.B1 : secao.H;
    const double phi = std::max(e.Ferro1, e.Ferro2);
    // Bars are in mm, so 12 diameters of 12.5 mm give 12 × 12.5 / 10 = 15 cm, kept when both sides
    // exceed it.
    if (12 * phi / 10 < s) s = 12 * phi / 10;
    r.EspacamentoEstribos = s;
    return r;
}

} // namespace

// TipoPeca 1 designs a rafter; every other value falls to the column rules.
Estribos DimensionarEstribos(const EntradaEstribos& e, GeometriaSecaoDados& secao, const Materiais& m) {
    return e.TipoPeca == 1 ? EstribosViga(e, secao, m) : EstribosPilar(e, secao, m);
}

} // namespace vendrix
