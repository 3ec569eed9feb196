// Stress of the reinforcing steel at a strain.
#include "engine/dimensionar_secao_aco.h"

#include "base/numeros.h"

#include <cmath>

namespace vendrix {

double TensaoAco(double deformacao, const Materiais& m) {
    const double e = std::fabs(deformacao);
    double sigma;
    if (m.ClasseAco == "B") {
        const double e0 = 0.7 * m.Fyd * 1000 / m.ModuloAco;
        if (e <= e0) {
            sigma = e * m.ModuloAco / 1000;
        } else if (e >= m.Eyd) {
            sigma = m.Fyd;
        } else {
            // Root of e/1000 = s/Es + (s/fyd - 0.7)^2 / 45 on the branch above 0.7 fyd.
            const double a = 1 / (45 * m.Fyd * m.Fyd);
            const double b = 1.4 / (45 * m.Fyd) - 1 / m.ModuloAco;
            const double c = 0.49 / 45 - e / 1000;
            sigma = (b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
        }
    } else {
        sigma = e >= m.Eyd ? m.Fyd : e * m.ModuloAco / 1000;
    }
    VerificaFinito(sigma);
    if (deformacao < 0) return -sigma;
    return deformacao > 0 ? sigma : 0.0;
}

} // namespace vendrix
