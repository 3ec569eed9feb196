// The inputs of a calculation checked before a run, by the one check of what the run reads
// (data/verifica_linhas.h): what the screens would not have stored is refused, naming the table, the
// column and the row, before anything is computed or written; and a run whose results are not finite
// fails instead of passing for valid.
#pragma once

#include "base/erro.h"
#include "data/estado_calculo.h"
#include "data/verifica_linhas.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vendrix {

namespace db {
class Database;
}
struct Programa;
struct RegistroArmadura;
struct RegistroCalculo;
struct ResultadosAnalise;

inline constexpr int ErroEntradaInvalida = 94; // invalid use of an empty value

// A calculation refused before its run, with what refused it.
class CalculoRecusado : public ErroExecucao {
public:
    explicit CalculoRecusado(RecusaLinha r)
        : ErroExecucao(ErroEntradaInvalida, TextoRecusaCalculo(r)), Recusa(std::move(r)) {}
    RecusaLinha Recusa;
};

// Refuses (CalculoRecusado, with a message naming the table, the column and the row)
// the stored calculation `codigoCalculo` whose rows the run would read hold what the screens would
// not have stored (VerificaLinhasCalculo): checked before the row is loaded, as loading it works out
// the pieces' weights from them. Returns the slope its frame takes, from the rows just read.
InclinacaoLida VerificaCalculoGuardado(db::Database& banco, std::int32_t codigoCalculo);

// The same for the current calculation, its stored rows and then its members as they stand
// (VerificaCalculoEmMemoria), against the form-works the members name. Returns the slope the check
// took the frame at, the one the run analyses and designs it at (the beam form-work's own, or the
// stated one): worked out from the stored form-work each time, never from what an earlier run left.
// Reads the database only.
InclinacaoLida VerificaEntradaCalculo(Programa& ctx);

// Raises (ErroExecucao 6, naming what was computed) when `valor` is not a finite number.
void VerificaResultadoFinito(double valor, const std::string& oQue);

// Raises (ErroExecucao 6, naming the result file) when a value of the analysis is not finite, before
// any of it is written.
void VerificaResultadosFinitos(const ResultadosAnalise& r);

// The same for the design of station `estacao` before it joins gal_calculo.dad, and for the runs of
// bars before gal_armadura.dad is written (the pieces `comprimentoPilar` and `comprimentoViga` cm
// long): each against the statement of what a run writes that every reader reads the file by
// (Utilizavel, TrechoEscrito), so that no run writes what its readers would take for altered.
void VerificaEstacaoProjetada(const RegistroCalculo& r, int estacao);
void VerificaTrechosArmadura(const std::vector<RegistroArmadura>& trechos, double comprimentoPilar,
                             double comprimentoViga);

} // namespace vendrix
