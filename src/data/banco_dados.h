// Creating, testing, repairing and opening Dados/Dezavaza.mdb at start-up, and the long-lived
// recordsets the main window keeps open.
#pragma once

#include "data/programa.h"
#include "data/espera_banco.h"
#include "data/trava_dados.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vendrix {

// Builds a blank database (six tables, 13 gauges, the Padrao row) at `arquivo`, after asking
// whether to delete an existing file. The file is built aside and moved into place only when
// complete. Returns whether a new database now stands at `arquivo`.
// The data folder is held from the look at the path to the replacement, as a run holds it, waiting up
// to `espera`: no run of another process has the file open while it is replaced, and no repair or
// creation of another start-up puts a file there meanwhile. A failure is told with its cause.
bool CriaBancoDados(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera = EsperaTravaPadrao);

inline constexpr const char* TituloReparo = "Banco de Dados reparado";

// Whether `e` is what another program does or did to the data folder or the database: a wait that ran
// out on what it holds (the data folder, 3260; the database, 3045), the database file it replaced under
// the connection (3197), the folder's lock file it left standing as a link (ErroTravaImpropria). No
// fault of the program, the disk or the frame. A step of a run lets it through to the window, which
// says it (AvisaAcaoDeOutroPrograma).
bool EhAcaoDeOutroPrograma(const ErroExecucao& e);

// Whether `e` is such an error (EhAcaoDeOutroPrograma). The folder's wait has told the user; a
// statement cannot show a box while it waits, so the database's is told here, through ctx, and so are
// the others, in their own words.
bool AvisaAcaoDeOutroPrograma(ContextoBase& ctx, const ErroExecucao& e, const std::string& arquivoBanco);

// What a step of the user's action that failed says: what another program did, in its own words
// (AvisaAcaoDeOutroPrograma, the database named by the program folder), and anything else through
// TrataErro under `rotina` (the disk's error in its box, a fault of the program for the developer).
void TrataFalha(ContextoBase& ctx, const std::string& rotina, const std::exception& e);

// A file that holds triggers or views, SQL chosen by whoever wrote the file, which the program's
// schema does not have (no connection of the program runs it), or a table of the program's or an
// index on one stated otherwise than the program states it (Database::ForeignDefinitions). Such a
// file is not used as it stands: the start-up rebuilds it from the program's tables, keeping the
// original as a repair does, and vendrix-calc refuses it. Its number is 3049, a file unfit for work.
struct ErroCodigoGuardado : ErroExecucao {
    explicit ErroCodigoGuardado(const std::vector<db::SchemaObject>& objetos);
};
// "gatilho X, visão Y, tabela Z, índice W", as the messages name them.
std::string NomesCodigoGuardado(const std::vector<db::SchemaObject>& objetos);

// What a repair stopped half way left beside a database that is not found
// (db::Database::RepairLeftBehind), or else the originals repairs kept beside it
// (db::Database::KeptOriginals), as the messages say it; empty when nothing lies there. Raises the
// disk's error when the disk refuses a look for those files.
std::string TextoReparoDeixado(const std::string& arquivo);

// Whether the file holds what the program's schema has, and no more code: raises
// ErroCodigoGuardado for triggers, views and foreign definitions, 3049 when one of the six tables
// is missing (ResultadosCalculo may be: a file made before it gets it from its first run). Raises
// whatever kept the schema from being read.
void VerificaEsquemaDoPrograma(db::Database& banco);

// What a database whose Padrao holds no row lacks, as the messages say it: every calculation starts
// from that row, and a run records in it what it did. The start-up gives such a file the blank
// database's row and says so; vendrix-calc refuses it before anything is written.
inline constexpr const char* TextoPadraoVazio = "a tabela Padrao não tem a linha dos valores padrão";
bool PadraoVazio(db::Database& banco);

// Why a damaged database (3049) cannot be used, as a run without the window says it: the program
// table whose definition in the file cannot be read, by its name, or the error's own words.
std::string MotivoBancoImproprio(const std::string& arquivo, const ErroExecucao& e);

// The file opened and checked for work as every start checks it (VerificaEsquemaDoPrograma, then
// CheckOnOpen: a foreign file that is damaged too is raised as damaged), waiting for it while
// another program holds it (EsperaBancoLivre): the wait is for the step that met the holder, so the
// private copy and the whole check are made once.
std::unique_ptr<db::Database> AbreBancoVerificado(const std::string& arquivo, const AvisoEspera& aviso);

// TestaBancoDados's answer when it has told the user itself why it stopped: the data folder could
// not be taken for a repair (held past the wait, its lock file unfit, the disk), a side file of
// the repair's stands as a link, or the disk refused a read or a write of the file (its cause said).
inline constexpr std::int16_t TesteAvisado = -1;

// Trial open of the file: 0 usable (possibly after one repair, or a blank database was created),
// 3024 missing and the blank database declined, 3043 something other than a file in its place, 3049
// damaged even after one repair, TesteAvisado, or the number of any other failure that kept the check
// from vouching for the file. The whole decision is made holding the data folder (TravaDados, waiting
// up to `espera`), from one look at what stands there (the table at the head of decisao_partida.cpp):
// a repair a stop left half done is finished, or its original put back, with the report its rebuilt
// copy carries; a copy whose original cannot be told among those kept is told, and nothing is moved
// nor made; a stray log is set aside; a damaged file, or one that holds triggers, views or foreign
// definitions, is repaired once; a disk that refuses a look or a rename is told with what stands
// where. No box that waits for a person is shown holding the folder: the boxes are shown once it is
// let go, and the offer of a blank database (naming the originals kept beside the path) is asked then.
// A repair's report leaves the rebuilt file only after its box was shown.
// Every page is checked only when the file was not closed in good order (FechaBancoDados); otherwise
// its frame, at a cost that does not grow with the archive.
// A file another program holds is waited for up to `espera` before it is copied or checked, shown and
// told through ctx; still held, it comes back as 3045. A read-only file comes back as 0 and is met by
// the checked open that follows. A repair that replaced the file is told in a box titled TituloReparo
// that says why, and names the kept original, the tables whose rows could not all be recovered and
// what of the file's was left in the original only. When `aberto` is given and the file proved usable,
// the checked connection is handed over in it, so the caller does not open the file a second time. A
// disk error met after a repair of this test, or the finishing of one, says, after its cause, the
// repair's or the finishing's box (what stands at the path, and where the original is); when
// `reparoFeito` is given, those words are handed over in it, for the disk errors of the rest of the
// start-up, and the words it already holds (from an earlier test of the same start-up) are said so by
// this test's disk errors too.
std::int16_t TestaBancoDados(ContextoBase& ctx, const std::string& arquivo,
                             std::chrono::milliseconds espera = EsperaTravaPadrao,
                             std::unique_ptr<db::Database>* aberto = nullptr, std::string* reparoFeito = nullptr);

// Start-up: fixes the database path, makes Dados/ the current folder, tests the file and opens it
// into ctx.BancoDados, waiting up to ctx.Calculo.EsperaTrava for a file another program holds (the
// wait shown, and told when it runs out). The connection's later statements wait for a busy file the
// same way (EsperaBancoOcupado). On any path that cannot give a usable database it shows a message
// and returns false: the program must then end. After a repair of this start-up, every disk error
// that ends it says that the repair stands and where the original is. A repair's report no start-up
// told is told, unless another start-up living is telling it, and leaves the file after its box.
bool AbreBancoDados(Programa& ctx);

// Gives a database made by an older build the indexes its ordered lists are read by, all in one
// transaction (a failure leaves the file as it was and raises); a database that has them is not
// written. Returns whether any index was made.
bool CriaIndicesFaltantes(db::Database& banco);

// The recordsets of the main window, in their fixed order (Elementos; Secoes; Segmentos; Ferragem by
// Bitola; Calculos by Nome and Obra; Padrao), after removing the form-works whose insertion was
// never finished (with their sections and segments).
void AbreTabelas(Programa& ctx);
// Closes every recordset and the database, marking the file as closed in good order (a file whose
// damage showed during the session stays unmarked).
void FechaBancoDados(Programa& ctx);

// The names of the six tables every usable database holds.
bool EsquemaCompleto(db::Database& banco);

} // namespace vendrix
