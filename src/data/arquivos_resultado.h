// The result files of the data folder: whether there are any, and whether those there are the
// current calculation's.
#pragma once

#include "base/erro.h"
#include "data/trava_dados.h"

#include <optional>
#include <string>

namespace vendrix {

struct ContextoBase;
struct Programa;

bool ExistemArquivosResultado(const std::string& pastaDados);

// What a table, the report, the frame sheet or a reinforcement drawing says when the current
// calculation has no results to show: the files are missing, damaged or another calculation's.
inline constexpr const char* TextoSemResultados =
    "Este cálculo não tem resultados: os arquivos de resultado estão ausentes ou incompletos.";

// The box that says it, for a drawing whose results are missing.
void AvisaSemResultados(ContextoBase& ctx);

// Raised by a drawing that finds the result files it needs missing, damaged or not the current
// calculation's, before it draws anything of them. The screen that asked for the drawing says
// TextoSemResultados: it is no fault of the program, and nothing goes to the error log.
class ErroSemResultados : public ErroExecucao {
public:
    using ErroExecucao::ErroExecucao;
};

// Every reading of result files for display, printing or a drawing goes through one of these: it
// holds the data folder's shared lock while it lives, so no run of another process rewrites the
// files meanwhile, and says whether Padrao names them the current calculation's (UltimoCalculo is
// CalculoAtual's code and CalculoEfetuado is True, in the database and in memory). A run of another
// calculation on the folder, by vendrix-calc or by another copy of the program, leaves Padrao naming
// that one: the files are then not the current calculation's, and CalculoEfetuado becomes False in
// memory so the next step that needs them runs the calculation again. A folder still held by a run
// past the wait counts as not current.
class LeituraResultados {
public:
    explicit LeituraResultados(Programa& ctx);
    bool DoCalculoAtual() const { return atual_; }

private:
    std::optional<TravaDados> trava_;
    bool atual_ = false;
};

} // namespace vendrix
