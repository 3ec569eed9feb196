// Section outlines as bands, and the area and first moment of the concrete block within them.
#include "engine/dimensionar_secao_perfil.h"

#include "base/numeros.h"
#include "data/propriedades_secao.h"

#include <algorithm>

namespace vendrix {

void PerfilSecao::Adiciona(double topo, double base, double larguraTopo, double larguraBase) {
    // A band without height holds no concrete.
    if (!(base > topo)) return;
    faixas_[n_++] = {topo, base, larguraTopo, larguraBase};
}

void PerfilSecao::Totaliza() {
    area_ = 0;
    momento_ = 0;
    Bloco(altura_, area_, momento_);
}

PerfilSecao PerfilSecao::DaSecao(GeometriaSecaoDados& g) {
    PerfilSecao p;
    const double H = g.H;
    p.altura_ = H;
    switch (g.TipoSecao) {
    case 1:
        g.B2 = g.B1;
        p.Adiciona(0, H, g.B1, g.B1);
        break;
    case 2: {
        const double t = g.AlturaMesa1;
        p.Adiciona(0, g.Hi1, g.B1, g.B1);
        p.Adiciona(g.Hi1, t, g.B1, g.Bw);
        p.Adiciona(t, H - t, g.Bw, g.Bw);
        p.Adiciona(H - t, H - g.Hi1, g.Bw, g.B1);
        p.Adiciona(H - g.Hi1, H, g.B1, g.B1);
        break;
    }
    case 3: {
        g.B2 = g.Ang1 == 90.0 ? g.B1 : g.B1 - DivideVerificado(2 * g.Hi1, TangenteGraus(g.Ang1));
        const double W = g.Ang3 == 90.0 ? g.Bw : g.Bw + 2 * g.Hi2 * TangenteGraus(90 - g.Ang3);
        p.Adiciona(0, g.Hi1, g.B1, g.B2);
        p.Adiciona(g.Hi1, H - g.Hi2, g.B2, W);
        p.Adiciona(H - g.Hi2, H, W, g.Bw);
        break;
    }
    case 4: {
        // Upper flange and haunch down to AlturaMesa1, web, lower haunch from H - AlturaMesa2 and the
        // lower flange: the outline whose area, centroid and inertia the section properties give.
        const double m1 = g.AlturaMesa1, m2 = g.AlturaMesa2;
        p.Adiciona(0, g.Hi1, g.B1, g.B1);
        p.Adiciona(g.Hi1, m1, g.B1, g.Bw);
        p.Adiciona(m1, H - m2, g.Bw, g.Bw);
        p.Adiciona(H - m2, H - g.Hi2, g.Bw, g.B2);
        p.Adiciona(H - g.Hi2, H, g.B2, g.B2);
        break;
    }
    default:
        break;
    }
    p.Totaliza();
    return p;
}

PerfilSecao PerfilSecao::Espelhado() const {
    PerfilSecao p;
    p.altura_ = altura_;
    for (std::size_t i = n_; i-- > 0;) {
        const auto& f = faixas_[i];
        p.Adiciona(altura_ - f.Base, altura_ - f.Topo, f.LarguraBase, f.LarguraTopo);
    }
    p.Totaliza();
    return p;
}

void PerfilSecao::Bloco(double y, double& area, double& momento) const {
    area = 0;
    momento = 0;
    for (std::size_t i = 0; i < n_; ++i) {
        const auto& f = faixas_[i];
        if (y <= f.Topo) continue;
        const double h = f.Base - f.Topo;
        const double t = std::min(y, f.Base) - f.Topo;
        const double k = (f.LarguraBase - f.LarguraTopo) / h;
        const double a = f.LarguraTopo * t + k * t * t / 2;
        area += a;
        momento += f.Topo * a + f.LarguraTopo * t * t / 2 + k * t * t * t / 3;
    }
}

} // namespace vendrix
