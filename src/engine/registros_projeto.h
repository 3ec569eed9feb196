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

// What a run writes in each field of gal_calculo.dad, the one statement the design checks every
// station against before it writes it and every reader reads the file by (a record outside it reads
// as altered): the section type and the region letter any value (an unnamed type is shown empty, a
// letter as it stands); the neutral axis any finite number (the design writes about 1e38 times the
// depth where the whole section is compressed or tensioned; the table shows a depth outside +-1000 cm
// as 0); the areas and the section's measures within the results' limit (ValorDeResultado); the
// stirrup spacing, a whole number of centimetres within 16 bits once rounded, above 0 for the column,
// and 0 or above for the rafter, whose spacing is 0 where its section cannot take the shear.
bool Utilizavel(const RegistroCalculo& r);

// The lines a layout draws its runs on: from 2, one above another, never more lines than a pass
// has runs (one per extent of consecutive stations) above the first. Line 1, the main bar detail's
// own place, is still read as whole: the drawings' hand-made layouts stand on it.
inline constexpr std::size_t MaximoTrechosPassada = 39 * 40 / 2;
inline constexpr std::int16_t LinhaMinimaArmadura = 1;
inline constexpr std::int16_t LinhaMaximaArmadura = static_cast<std::int16_t>(2 + MaximoTrechosPassada);

// What a run writes in each field of a record of gal_armadura.dad taken alone: one of the two pieces
// and faces, a whole bar count from 1 within 16 bits, a line from LinhaMinimaArmadura to
// LinhaMaximaArmadura, ends within the results' limit.
bool Utilizavel(const RegistroArmadura& r);
// The whole statement of a run of bars, the one the layout checks before it writes and the bar list
// and the drawings read by: Utilizavel, and the run lies along its piece start before end
// (TrechoNaPeca) as the layout lays the pieces of a calculation, the column `comprimentoPilar` and
// the rafter `comprimentoViga` cm long.
bool TrechoEscrito(const RegistroArmadura& r, double comprimentoPilar, double comprimentoViga);

} // namespace vendrix
