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

// Substituido: the file found damaged no longer stood at the path once the folder was held.
enum class Reparo { Feito, NaoFeito, Avisado, Substituido };

// A repair that replaced the file, Padrao given its row. `feito` is what the repair's box said: a
// disk error met after it says that the repair stands. `achado` is what stood at the path when the
// file was found damaged: only that file, as it was, is repaired. Another start-up may have repaired
// it, or stopped half way through its repair, while this one waited for the folder; the file then at
// the path is not this one's to rebuild (Substituido).
Reparo ReparaBanco(ContextoBase& ctx, const std::string& arquivo, const std::optional<struct stat>& achado,
                   bool danificado, std::chrono::milliseconds espera, std::string& feito);

// A repair a stop left between its two renames is finished, or its original put back, before the
// file is looked for: said, with where the original lies, and those words left in `feito`, for a
// disk error met later in the start-up says them after its cause (as its own says the words `feito`
// holds already). False when that could not be done, the copy's original could not be told among
// those kept, or the disk refused a look for the repair's files (told).
bool ConcluiReparoInterrompido(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                               std::string& feito);

// The logs beside the database that are not its own (db::ForeignLog), set aside holding the data
// folder under names no engine reads, and named in one box. False when the disk or the folder's wait
// refused (told through `avisa`).
bool PoeLogAlheioDeLado(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                        const std::function<void(const ErroExecucao&)>& avisa);

// The report a repair left in the file and no start-up told (a stop after its renames): told once,
// in the repair's own box, then removed from the file, holding the data folder (waiting up to
// `espera`), so a start-up that repairs the file meanwhile tells its own and no other tells it again;
// only removed when this start-up's repair, or its finishing of one, told it already (`contado`).
// Raises what the folder's wait or the disk raised.
void ContaReparoPendente(ContextoBase& ctx, db::Database& banco, const std::string& arquivo,
                         std::chrono::milliseconds espera, bool contado);

} // namespace vendrix
