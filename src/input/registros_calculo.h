// The Calculos rows as the calculation screen browses, stores and deletes them, and the lists the
// screen offers (clients, works of a client, form-works, gauges). Every search with a name a user
// typed travels as a bound parameter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

struct Programa;

struct OrdemCalculos {
    long long Total = 0;   // TotalCalculos
    long long Posicao = 0; // PosicaoCalculo: 1-based, 0 when the row to show was not found
};

// Reopens TabCalculos in the order of client and work and makes the row of calculation `codigo`
// current; when there is none the first row stays current (none when the table is empty).
OrdemCalculos ReabreCalculos(Programa& ctx, std::int32_t codigo);

// The code of a stored calculation with this client and work (the first in the order of the rows).
// The search runs on a copy of the cursor: the current row of TabCalculos does not move.
std::optional<std::int32_t> CalculoComClienteObra(Programa& ctx, const std::string& nome, const std::string& obra);

// Starts a new row of TabCalculos; it has its CodigoCalculo at once.
void NovoCalculo(Programa& ctx);
// Makes the row of calculation `codigo` current, found by its code wherever the cursor was left;
// false, the cursor where it was, when it is not among the rows read.
bool PosicionaNoCalculo(Programa& ctx, std::int32_t codigo);
// Finds the row of calculation `codigo` again and puts it into edit; false when it is gone.
bool EditaCalculo(Programa& ctx, std::int32_t codigo);

// The texts of the boxes that the row is written from: the date and the two form-work names.
struct TextosCalculo {
    std::string Cadastro;
    std::string NomePilar;
    std::string NomeViga;
};

// Writes every column of the row being added or edited from CalculoAtual and the box texts, stores
// it, and rewrites the defaults (DadosGravar), which withdraws the results when the stored row is no
// longer what it was: all in one transaction
// (or inside the caller's), so a failure stores none of it. CodigoCalculo and UltimoCalculo take the
// row's code.
// A form-work name that matches no form-work of its type leaves its code column as it was.
void CalculoGravar(Programa& ctx, const TextosCalculo& caixas);

// Deletes calculation `codigo` (found by its code wherever the cursor was left) in one transaction
// with Padrao's UltimoCalculo naming the row shown next (the following one, or the new last one when
// it was the last) and the results withdrawn; that row is read first, and the cursor stands on it
// once the commit is done, without reading again. Returns its code, 0 when no row is left; none,
// with nothing done, when `codigo` is not among the rows read.
std::optional<std::int32_t> ExcluiCalculo(Programa& ctx, std::int32_t codigo);


// The lists of the screen.
std::vector<std::string> ClientesCalculos(Programa& ctx);
std::vector<std::string> ObrasDoCliente(Programa& ctx, const std::string& nome);
std::vector<std::string> NomesFormas(Programa& ctx, int tipoPeca);
// The gauges of the catalogue in the order of TabFerragem, as text in the user's number format;
// a row without a gauge adds nothing.
std::vector<std::string> BitolasCatalogo(Programa& ctx);

} // namespace vendrix
