// The defaults that the model choice of the form-work screen proposes for each model: the boxes'
// values, the section type and the default Secoes rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

struct SecaoPadrao {
    std::int16_t NumeroSecao, TipoSecao;
    double H, B1, B2, Bw, Hi1, Hi2, Ang1, Ang2, Ang3;
    bool Mexivel;
};

struct ModeloPadrao {
    std::string Codigo;        // "V001", "V002", "V003", "P001", "P002"
    std::string Modelo;        // model file stored in Elementos ("P001.vec" for P002 too)
    std::int16_t TipoPeca;     // 0 column, 1 beam
    std::int16_t TipoSecaoPeca;
    std::array<std::optional<double>, 8> TextoT;   // B1..B4, d1..d4; no value: box left alone
    std::array<std::optional<double>, 19> Medidas; // M01..M18 at 1..18
    double Espacamento, Nervura;
    std::vector<SecaoPadrao> Secoes;
};

// The defaults of a model code; null for an unknown code.
const ModeloPadrao* PadraoDoModelo(const std::string& codigo);

// The numbers of the sections a form-work of model code `codigo` holds, as its model lays them; none
// for an unknown code.
std::vector<std::int16_t> SecoesDoModelo(const std::string& codigo);

} // namespace vendrix
