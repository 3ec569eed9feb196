// The stored rows a calculation's run reads, read once as values: its Calculos row, the Elementos,
// Secoes and Segmentos rows of its two form-works and the gauge catalogue. The run's checks and the
// form-work editor's judge these values and nothing else.
#pragma once

#include "data/linhas_lidas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

namespace db {
class Database;
}

struct FormaLida {
    std::int32_t Codigo = 0;
    std::optional<LinhaLida> Elemento; // none when no form-work has that code
    std::vector<LinhaLida> Secoes;     // in stored order
    std::vector<LinhaLida> Segmentos;  // in stored order
    std::string Nome() const;          // NomePeca, "" without a row
    std::string Modelo() const;        // the model file name, without its blanks
    // M01..M18 as read, at indices 1..18 (index 0 unused); 0 for a measure that is no number.
    std::vector<double> Medidas() const;
    // The first stored row of section `numero`; none when the form-work has no such row.
    const LinhaLida* Secao(std::int16_t numero) const;
    bool operator==(const FormaLida&) const = default;
};

// The form-work of key `codigo` (0: none) with its sections and segments.
FormaLida LeForma(db::Database& banco, std::int32_t codigo);

struct LinhasCalculo {
    std::optional<LinhaLida> Calculo; // none when no calculation has that code
    FormaLida Pilar, Viga;            // by the codes of the row (none without a row)
    std::vector<LinhaLida> Ferragem;  // every gauge, by Bitola
};

LinhasCalculo LeLinhasCalculo(db::Database& banco, std::int32_t codigoCalculo);

// The gauge catalogue as the calculation looks its gauges up.
std::vector<LinhaLida> LeFerragem(db::Database& banco);

} // namespace vendrix
