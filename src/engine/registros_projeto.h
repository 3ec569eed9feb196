// The records of the design files in Dados/: gal_calculo.dad (the section design of each station,
// column and rafter) and gal_armadura.dad (the runs of extra longitudinal bars).
#pragma once

#include "base/arquivo_registros.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vendrix {

// The design of one piece at one station.
struct ResultadoPeca {
    static constexpr std::size_t Tamanho = 83;
    std::int16_t TipoSecao = 0;
    double AreaConcreto = 0;  // cm2
    double AsMinimo = 0;      // per face, cm2
    double As1Necessario = 0; // face 1 (lower face), cm2
    double As2Necessario = 0; // face 2 (upper face, the side of B1), cm2
    char Zona = ' ';          // region letter of the gravity case
    double LinhaNeutra = 0;   // cm, negative for a negative moment
    double As1 = 0, As2 = 0;  // adopted, cm2
    double H = 0, B1 = 0;     // cm
    double EspacamentoEstribos = 0; // cm

    void Escreve(BufferRegistro& b, std::size_t inicio) const;
    static ResultadoPeca Le(const BufferRegistro& b, std::size_t inicio);
    bool operator==(const ResultadoPeca&) const = default;
};

// Record k + 1 of gal_calculo.dad: station k of the column and of the rafter.
struct RegistroCalculo {
    static constexpr std::size_t Tamanho = 2 * ResultadoPeca::Tamanho;
    ResultadoPeca Pilar, Viga;

    void Escreve(BufferRegistro& b) const;
    static RegistroCalculo Le(const BufferRegistro& b);
    bool operator==(const RegistroCalculo&) const = default;
};

// Piece and face of a run of bars.
inline constexpr std::int16_t PecaPilar = 0, PecaViga = 1;
inline constexpr std::int16_t FaceInferior = -1, FaceSuperior = 0; // As1 ("Positivo"), As2 ("Negativo")

// One run of extra bars; the file holds them one after the other in pass order.
struct RegistroArmadura {
    static constexpr std::size_t Tamanho = 30;
    std::int16_t Peca = 0;
    std::int16_t Face = 0;
    double Qde = 0;
    std::int16_t Linha = 0;  // drawing line, from 2 upwards
    double Comeco = 0, Fim = 0; // cm along the piece

    void Escreve(BufferRegistro& b) const;
    static RegistroArmadura Le(const BufferRegistro& b);
    bool operator==(const RegistroArmadura&) const = default;
};

// Whether a record holds values a run writes and the drawings can work from: numbers within the
// results' limit (ValorDeResultado), stirrup spacings a whole number of centimetres rounds to within
// 16 bits, runs of one of the two pieces and faces with a whole bar count from 1 within 16 bits.
bool Utilizavel(const RegistroCalculo& r);
bool Utilizavel(const RegistroArmadura& r);

} // namespace vendrix
