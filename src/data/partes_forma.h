// What a form-work must hold of its own rows, and what one holds: a repair that lost rows of the
// Secoes or Segmentos table may leave one without some of them, which no span or height can mend and
// which the run would otherwise meet deep inside a lookup.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vendrix {

struct DadosPeca;
struct FormaLida;

// The sections a segment runs between, from SecaoIni to SecaoFim.
struct TrechoSecoes {
    std::int16_t Ini = 0, Fim = 0;
    auto operator<=>(const TrechoSecoes&) const = default;
};

// The segments a form-work of model code `codigoModelo` is laid out in, by the sections each runs
// between, in the store's order; none for a code without a layout.
std::vector<TrechoSecoes> TrechosDoModelo(const std::string& codigoModelo);

// What a form-work holds of its own rows.
struct PartesForma {
    std::string Nome;
    std::int32_t Codigo = 0;
    bool Viga = false;
    std::set<std::int16_t> Secoes;        // the numbers of its section rows
    // One a segment row; none for a row without its section numbers, which names no section.
    std::vector<std::optional<TrechoSecoes>> Segmentos;
    std::string Modelo{};                 // its model file name; of no known model, any section and segment do
};

// The parts of the form-work as the program keeps them (`viga`: a beam form-work), or as read.
PartesForma PartesDaPeca(const DadosPeca& peca, bool viga);
std::optional<PartesForma> PartesDaForma(const FormaLida& forma, bool viga);

// What such a form-work lacks of what its model lays, naming it ("a fôrma de
// viga "Viga V002" não tem a seção 3"), and what to do ("cadastre a seção 3 dela em Fôrmas Vigas ou
// escolha outra viga para o pórtico"); none for a form-work that holds all of it.
struct FaltaNaForma {
    std::string Falta;
    std::string Remedio;
};
std::optional<FaltaNaForma> FaltaDaForma(const PartesForma& p);

// The form-work screen's words for the same lack, with how its store mends it; empty when none.
std::string AvisoFaltaNaForma(const PartesForma& p);

// What a form-work was left without, of what its model lays, by a loss of its section rows
// (`secoes`) or segment rows (`segmentos`), in the same words ("a fôrma de viga "Viga V2" ficou sem
// as seções 3 e 4"); empty when it holds all of those.
std::string PerdaNaForma(const PartesForma& p, bool secoes, bool segmentos);

} // namespace vendrix
