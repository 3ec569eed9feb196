// Failures of the disk rather than of the program: a full disk, a read or write the system refused, a
// file or folder that cannot be written. The user is told plainly what happened and that nothing was
// stored; they are no fault to note down and report.
#pragma once

#include "base/erro.h"

#include <string>

namespace vendrix {

// A disk error (3043) whose description names its cause, from the system's error code (errno) of
// the call that failed.
ErroExecucao ErroDoDisco(int codigoSistema);

// Whether an error of that number is the disk's: a disk error (3043) or a file that cannot be
// written (3051).
bool EhErroDisco(int numero);

// The plain message for a disk error of that description.
std::string TextoErroDisco(const std::string& descricao);
inline constexpr const char* TituloErroDisco = "Erro de Disco";

} // namespace vendrix
