// The data promises the start-up's fuzz target checks on what a run (the window's start-up, or
// vendrix-calc's open) left in the data folder it found laid out: a broken one stops the fuzzer.
#pragma once

#include "data/partida_fuzz_disposicao.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace vendrix::teste {

// Says which promise broke, and on which file, and stops the run as a crash.
[[noreturn]] void Quebrou(const std::string& promessa, const std::string& arquivo);

// Whether `conteudo` is what was found, on that side ("", "-wal" or "-shm"), of a file that could
// have come to the path: the database, or a stopped repair's original or rebuilt copy.
bool FoiAchadoNoCaminho(const Disposicao& achado, const std::string& lado, const std::string& conteudo);

// Whether the file the run went on with had its frame checked alone, as a file marked closed in good
// order is: one found at the path (or a stopped repair's original put back there) that the run did not
// rebuild, and that the engine's open takes as closed in good order. Damage past the frame of such a
// file is the documented limit, not a broken promise. `rascunho` is a scratch folder.
bool SoOQuadroVerificado(const std::filesystem::path& dados, const Disposicao& achado,
                         const std::filesystem::path& rascunho);

// The promises on `dados` after a run on `achado`: what a repair kept (an original, a log set aside)
// byte for byte what was found, nothing else left beside the database but the folder's lock file and
// what `daCorrida` names as the run's own; a refused run's folder as it was (once a stopped repair was
// finished); a used one's file whole, its frame alone when `soOQuadro`.
void VerificaPromessas(const std::filesystem::path& dados, const Disposicao& achado, bool usado, bool soOQuadro,
                       const std::function<bool(const std::string&)>& daCorrida);

} // namespace vendrix::teste
