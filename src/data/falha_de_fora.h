// A failure that is no fault of the program nor of the data it works on: the disk's, or another
// program's doing (a database held past the wait, a file replaced, a lock file left as a link).
#pragma once

#include "base/erro.h"
#include "base/erro_disco.h"
#include "data/banco_dados.h"

#include <exception>

namespace vendrix {

inline bool EhFalhaDeFora(const std::exception& e) {
    const auto* erro = dynamic_cast<const ErroExecucao*>(&e);
    return erro && (EhErroDisco(erro->Numero) || EhAcaoDeOutroPrograma(*erro));
}

} // namespace vendrix
