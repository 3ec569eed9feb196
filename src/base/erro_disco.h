// Failures of the disk rather than of the program: a full disk, a read or write the system refused, a
// file or folder that cannot be written. The user is told plainly what happened and what was kept;
// they are no fault to note down and report.
#pragma once

#include "base/erro.h"

#include <exception>
#include <string>

namespace vendrix {

// A disk error (3043) whose description names its cause, from the system's error code (errno) of
// the call that failed.
ErroExecucao ErroDoDisco(int codigoSistema);

// The same for a file to be written at a path (made anew or put in place of another): there,
// nothing on the way to the name (ENOENT, ENOTDIR) means that its folder is not there, and a folder
// at the name (EISDIR) is said as such.
ErroExecucao ErroAoGravarArquivo(int codigoSistema);

// Whether an error of that number is the disk's: a disk error (3043) or a file that cannot be
// written (3051).
bool EhErroDisco(int numero);
// Whether `e` is such an error: what a catch-all of a task lets through, for the disk's message.
bool EhErroDisco(const std::exception& e);

// The same disk error raised on by a task that had already stored part of its work when the disk
// refused: its description keeps the cause on its first line and says, on the next, what the task
// kept and what it did not. An error that already says so is returned as it is.
ErroExecucao ErroDiscoComSaldo(const ErroExecucao& causa, const std::string& guardado);

// Whether a disk error's description already says what its task kept (ErroDiscoComSaldo).
bool DizOQueFicou(const std::string& descricao);

// The plain message for a disk error of that description. A description of the cause alone comes
// from a write undone whole (a transaction rolled back, a file replaced whole or not at all): nothing
// was stored. One that says what was kept (ErroDiscoComSaldo) is shown as it stands.
std::string TextoErroDisco(const std::string& descricao);
// The same message on one line, for a stream of text.
std::string TextoErroDiscoLinha(const std::string& descricao);
inline constexpr const char* TituloErroDisco = "Erro de Disco";

} // namespace vendrix
