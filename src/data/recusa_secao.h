// Whether a section row may be stored: its nine measures within what a form-work takes and a section
// with area and centroid; the words that refuse one name the section and the measure.
#pragma once

#include "data/geometria_secao.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

struct Programa;

struct RecusaSecao {
    int Numero = 0;
    // The measure to blame, by its place among the section boxes (0 H .. 8 Ang3); MedidaSemSecaoUnica
    // when no single measure is.
    std::size_t Medida = 0;
    // "A seção S01 não teria área com H = 0." and the like.
    std::string Texto;
    // The measure to blame as said: "H = 0", "H vazio"; every measure when no single one is.
    std::string Valor;
};

// "S01" for section 1 ("S" and the last two digits): the label of its cut mark and of the chooser.
std::string RotuloSecao(int numero);

// A measure written as the section boxes show it: two decimals at most, the locale's separator.
std::string TextoMedidaSecao(double v);

// Section `numero` whose measure `medida` (0 H .. 8 Ang3) holds no value.
RecusaSecao RecusaSemValor(int numero, std::size_t medida);

// Section `numero` with the measures of `g`, of type g.TipoSecao: a measure outside what a form-work
// takes (MedidaNoIntervalo), then a section without area or centroid (MedidaSemSecao). None when the
// section can be stored.
std::optional<RecusaSecao> RecusaMedidasSecao(const GeometriaSecaoDados& g, int numero);

// Each section row of form-work CodigoPecaAtual, in section order, that cannot be stored, as the
// database holds it now (inside the caller's transaction too); a measure the store sets from elsewhere
// (MedidasSeguidasDaSecao, with TipoSecaoPeca and the M02 of MedidasPeca) is said to be set there.
// A row with a measure that holds no value is refused naming it (RecusaSemValor); a row without a
// number or a type is left to the calculation's own check.
std::vector<RecusaSecao> RecusasSecoesForma(Programa& ctx);
// The first of them; none when every row can be stored.
std::optional<RecusaSecao> RecusaSecoesForma(Programa& ctx);

} // namespace vendrix
