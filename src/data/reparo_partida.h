// The start-up's repair steps (banco_dados.cpp): the repair of a file found damaged or foreign, the
// finishing of one a stop left half done, and the words they say. Shared by the start-up's files
// alone.
#pragma once

#include "data/banco_dados.h"
#include "dbengine/database.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace vendrix {

// "a, b, c".
std::string Lista(const std::vector<std::string>& nomes);

// What the file held that the program's schema does not: its triggers and views, its tables and
// indexes defined otherwise.
std::string CodigoEstranho(const std::vector<db::SchemaObject>& objetos);

// The one row of defaults a blank database holds.
void AcrescentaPadrao(db::Database& banco);

// A file or folder that keeps the database from being used, or a disk that refused: said once, in
// the box of its kind. A data folder held past the wait has been told by the wait.
void AvisaArquivoImproprio(ContextoBase& ctx, const ErroExecucao& e, const std::string& arquivo);

// The data folder held as a run holds it, for a step that replaces the database file: no run of
// another process has the file open meanwhile.
void TomaPastaDados(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                    std::optional<TravaDados>& trava);

// The files a repair stopped between its renames left, as the messages say them.
std::string TextoDeixado(const db::Database::RepairLeftOver& deixado);

// A failure met after a repair of this start-up, or its finishing of one a stop left half done, said
// as AvisaArquivoImproprio says it: what the repair moved stands whatever the disk refused later, so a
// disk error says so with the repair's words (`reparo`, empty when no repair was made nor finished),
// in place of "nothing was stored". Any other failure is said as it stands, of its own kind.
void AvisaDepoisDoReparo(ContextoBase& ctx, const ErroExecucao& e, const std::string& reparo, const std::string& arquivo);

enum class Reparo { Feito, NaoFeito, Avisado };

// A repair that replaced the file, Padrao given its row; its report stays in the rebuilt file until
// its box was shown. `feito` is what the repair's box said: a disk error met after it says that the
// repair stands. The data folder is held (nested in the start-up's hold, waiting up to `espera`).
Reparo ReparaBanco(ContextoBase& ctx, const std::string& arquivo, bool danificado, std::chrono::milliseconds espera,
                   std::string& feito);

// A repair a stop left between its two renames (`deixado`, as the look found it, the data folder
// held) is finished, or its original put back: said, with where the original lies and the report the
// rebuilt copy carries, and those words left in `feito`, for a disk error met later in the start-up
// says them after its cause (as its own says the words `feito` holds already). Whether the rebuilt
// copy took the file's place; none when that could not be done, or the copy's original could not be
// told among those kept (told).
std::optional<bool> ConcluiReparoInterrompido(ContextoBase& ctx, const std::string& arquivo,
                                              const db::Database::RepairLeftOver& deixado, std::string& feito);

// The originals kept beside a database that is not found, as the messages say them; empty when none.
std::string TextoOriginaisGuardados(const std::vector<std::string>& guardados);

// The logs beside the database that are not its own (db::ForeignLog), set aside holding the data
// folder under names no engine reads, and named in one box. False when the disk or the folder's wait
// refused (told through `avisa`).
bool PoeLogAlheioDeLado(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                        const std::function<void(const ErroExecucao&)>& avisa);

// The report a repair left in the file `banco` and no start-up told (a stop after its renames, or
// before its box was shown): told in the repair's own box; whether there was one.
bool ContaReparoPendente(ContextoBase& ctx, db::Database& banco);

// The report the file at `arquivo` carries goes, once its box was shown, holding the data folder
// (waiting up to `espera`), and only while the file there is still `relatado`, the one whose report
// was shown. A failure leaves it to be told again at the next start-up.
void EsqueceRelatorio(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                      const struct stat& relatado);

} // namespace vendrix
