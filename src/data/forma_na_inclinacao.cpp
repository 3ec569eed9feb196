/*
 * Lays out a beam form-work again at a given slope. The slope measure is replaced in a copy of its
 * measures, and the depths that slope sets are worked out anew from the key section's depth. The
 * segments are rebuilt by DispoeSegmentosModelo, and every other section and field is copied from
 * `peca`.
 */
#include "data/forma_na_inclinacao.h"

#include "base/numeros.h"
#include "data/grava_forma.h"
#include "data/linhas_calculo.h"
#include "data/medidas_forma.h"

#include <cmath>

namespace vendrix {

// At a slope of 0: X = M4, E = H4 - H1, H3 = H4 and H2 = H1, so rows 3 and 2 take the depths of
// rows 4 and 1.
std::pair<double, double> AlturasInclinadasV002(std::span<const double> M, double H1, double H4) {
    const double a = GrausParaRadianos(M[5]);
    const double X = (M[4] - H4 * std::sin(a)) / std::cos(a);
    const double E = std::cos(a) * (H4 - H1) - (X + M[1]) * std::sin(a);
    const double H3 = H4 - M[4] * std::sin(a);
    return {H3, H3 - E * std::cos(a)};
}

double AlturaInclinadaV003(std::span<const double> M, double H4) {
    return H4 - M[5] * std::tan(GrausParaRadianos(M[7]));
}

DadosPeca FormaNaInclinacao(const FormaLida& viga, const DadosPeca& peca, double inclinacao) {
    DadosPeca forma = peca;
    const std::string codigo = CodigoModelo(viga.Modelo());
    std::vector<double> M = viga.Medidas();
    const std::int16_t chave = SecaoDoAlcance(viga.Modelo());
    const SecaoPeca* secaoChave = chave ? peca.Secao(chave) : nullptr;
    // Checked first because DispoeSegmentosModelo raises on fewer than 19 measures.
    if (M.size() < 19 || !secaoChave) return forma;
    // V002 keeps its slope in M05; the other models keep it in M07, the measure
    // DispoeSegmentosModelo reads for them.
    M[codigo == "V002" ? 5 : 7] = inclinacao;
    auto altura = [&](std::int16_t n, double H) {
        if (auto s = forma.Secoes.find(n); s != forma.Secoes.end()) s->second.Geometria.H = H;
    };
    const double H4 = secaoChave->Geometria.H;
    if (codigo == "V002") {
        if (const SecaoPeca* s1 = peca.Secao(1)) {
            const auto [H3, H2] = AlturasInclinadasV002(M, s1->Geometria.H, H4);
            altura(3, H3);
            altura(2, H2);
        }
    } else if (codigo == "V003") {
        if (peca.Secao(5)) altura(3, AlturaInclinadaV003(M, H4));
    }
    forma.Segmentos.clear();
    for (const auto& s : DispoeSegmentosModelo(codigo, M, secaoChave->Geometria.H).Segmentos)
        forma.Segmentos.push_back({s.Inicio, s.Fim, static_cast<std::int16_t>(s.SecaoIni),
                                   static_cast<std::int16_t>(s.SecaoFim), false});
    return forma;
}

} // namespace vendrix
