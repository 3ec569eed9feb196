// The result files of the data folder: whether there are any, and whether those there are the
// current calculation's.
#pragma once

#include "data/trava_dados.h"

#include <optional>
#include <string>

namespace vendrix {

struct Programa;

bool ExistemArquivosResultado(const std::string& pastaDados);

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
