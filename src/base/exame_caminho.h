// The one rule for a look at a path (the data folder, the database, a repair's files, the engine's
// own looks): only "no such name" and "a part of the path is no folder" say that nothing stands
// there. Any other refusal (no memory, no permission to look, a value too large, an input/output
// error) is the disk's error with its cause: a file the disk would not show is never taken for one
// that is not there.
#pragma once

#include <optional>
#include <string>

#include <sys/stat.h>

namespace vendrix {

// Whether a look the system refused with `codigoSistema` (errno) says that nothing stands at the path.
bool NadaNoCaminho(int codigoSistema);

// What stands at `caminho`, the link itself when it is one; nullopt when nothing does. Any other
// refused look raises the disk's error (ErroDoDisco) with its cause.
std::optional<struct stat> Examina(const std::string& caminho);

// The same through links: what the path leads to; nullopt when nothing does (a dangling link too).
std::optional<struct stat> ExaminaDestino(const std::string& caminho);

// Whether two looks found one file: the same device and number (a file a rename put in its place has
// another).
bool MesmoArquivo(const struct stat& a, const struct stat& b);

// Whether two looks found one file as it was: the same device and number (a file a rename put in
// its place has another), the same size and the same times of its last write and change.
bool MesmoArquivoIntacto(const struct stat& antes, const struct stat& agora);

} // namespace vendrix
