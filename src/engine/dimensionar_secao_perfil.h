// The outline of a cross-section as trapezoidal bands measured from one face, and the exact area and
// first moment of the part of it within a given depth of that face (the concrete stress block).
#pragma once

#include "data/geometria_secao.h"

#include <array>
#include <cstddef>

namespace vendrix {

// A band of the outline between two depths, its width varying linearly between them.
struct FaixaSecao {
    double Topo = 0, Base = 0;                 // depths from the face, Topo < Base
    double LarguraTopo = 0, LarguraBase = 0;
};

class PerfilSecao {
public:
    // The outline of `g` from its upper face (the side of B1 and Hi1) downwards. Type 1 sets B2 to
    // B1 and type 3 writes the width at the foot of its tip faces into B2. A type outside 1..4 has
    // no outline (area 0).
    static PerfilSecao DaSecao(GeometriaSecaoDados& g);

    // The same outline measured from the other face.
    PerfilSecao Espelhado() const;

    double Altura() const { return altura_; }
    double Area() const { return area_; }
    // Depth of the centroid of the whole outline from the face.
    double ProfundidadeCentroide() const { return area_ != 0 ? momento_ / area_ : 0; }
    // Area of the part within depth y of the face and its first moment about the face.
    void Bloco(double y, double& area, double& momento) const;

    std::size_t QuantidadeFaixas() const { return n_; }
    const FaixaSecao& Faixa(std::size_t i) const { return faixas_[i]; }

private:
    void Adiciona(double topo, double base, double larguraTopo, double larguraBase);
    void Totaliza();
    std::array<FaixaSecao, 5> faixas_{};
    std::size_t n_ = 0;
    double altura_ = 0, area_ = 0, momento_ = 0;
};

} // namespace vendrix
