// The current cross-section: one instance that every loader overwrites.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vendrix {

struct GeometriaSecaoDados {
    std::int16_t TipoSecao = 0; // 1..4, named by NomesSecao
    double H = 0, B1 = 0, B2 = 0, Bw = 0, Hi1 = 0, Hi2 = 0; // cm
    double Ang1 = 0, Ang2 = 0, Ang3 = 0;                   // degrees, 90 a vertical face
    double AlturaMesa1 = 0, AlturaMesa2 = 0;               // derived flange depths, cm
    double AreaConcreto = 0;    // cm2
    double CentroGravidade = 0; // cm
    double MomentoInercia = 0;  // cm4
};

// The nine measures of the section boxes, in their order (H .. Ang3, as CamposMedidasSecao names them).
inline std::array<double, 9> MedidasSecao(const GeometriaSecaoDados& g) {
    return {g.H, g.B1, g.B2, g.Bw, g.Hi1, g.Hi2, g.Ang1, g.Ang2, g.Ang3};
}

// "Retangular", "Duplo T", "Secao T", "Secao T assimétrico" for TipoSecao 1..4 (index TipoSecao - 1).
inline const std::array<std::string, 4> NomesSecao = {"Retangular", "Duplo T", "Secao T", "Secao T assimétrico"};

} // namespace vendrix
