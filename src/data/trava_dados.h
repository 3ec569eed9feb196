// The lock of a program's data folder that keeps the result files of one calculation whole.
//
// A calculation run (analysis, design, bar layout, its checks and its writes to Padrao) holds the
// lock exclusive from start to end; code that reads the result files to show or draw them holds it
// shared while it reads, so it never sees a set half written by a run of another process (the
// program and vendrix-calc on one folder, or two vendrix-calc). A reader takes it through its
// reading, which also checks what the database vouches for, and reads each file through it:
//
//     const LeituraResultados leitura(ctx);   // holds the lock shared while it lives
//     const auto momentos = LeResultadoLido<RegistroEstacao>(leitura, ArquivoMomentos, NumeroEstacoes);
//     if (!momentos) return TextoSemResultados(momentos.Motivo());
//
// The lock is a file lock (flock) on "Calculo.trava" in the data folder and on the folder itself, so
// it ends with the process that holds it, whatever way that process ends. Within one process the lock
// nests: a reader called from inside a run, or a run inside a run, takes nothing more (the
// calculation and the screens run on one thread). The folder is opened through the path the run
// opens its own files through, the lock file within it, and the process knows the folder by that
// open folder (its device and number), never by the path's text nor by a look at a path that could
// answer otherwise the next time: however the folder is reached ("Dados/" or "Dados", "..", a link),
// one folder on the disk is one lock, within the process as between processes. The lock file taken
// must be the one that stands at its name once it is locked (its device and number against the
// name's); one removed or replaced since it was opened is let go and the one at the name taken. The
// folder's own lock keeps it held while the lock file's name is removed or replaced under a run (a
// clean-up, a user after a busy exit): a request that then finds at the name a file nobody holds still
// waits for the run. On a file system that keeps no locks on folders (some network ones) the lock
// file alone holds the folder. A request waits for the lock up to a bounded time, then raises
// ErroExecucao with the number ErroPastaEmUso and a message that says another calculation is under
// way. The wait is the program's one kind of wait (Aguardo): a caller with a window passes its
// progress and dialogs in `aviso`, and the wait then shows TextoEsperaPasta at once, keeps the window
// painting, and tells the user TextoPastaEmUso when it runs out; a request that follows a wait that
// ran out gives up at once, for the folder however it is named. A lock file the disk could not look
// at, or a lock the file system refuses (one that keeps no locks), is no other run's: a disk error
// (3043) with its cause, never waited for, and the file is left where it is.
#pragma once

#include "base/erro.h"
#include "base/espera.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace vendrix {

inline constexpr int ErroPastaEmUso = 3260; // the data folder is held by another calculation
inline constexpr std::chrono::milliseconds EsperaTravaPadrao = EsperaPadrao;
inline constexpr const char* ArquivoTrava = "Calculo.trava";

enum class ModoTrava { Exclusiva, Compartilhada };

class TravaDados {
public:
    TravaDados(const std::string& pastaDados, ModoTrava modo, const AvisoEspera& aviso = {});
    ~TravaDados();
    TravaDados(const TravaDados&) = delete;
    TravaDados& operator=(const TravaDados&) = delete;

private:
    // The folder's device and number while a lock is held; none for a reader of a folder that
    // cannot be written, which holds nothing.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> chave_;
    ModoTrava modo_;
};

// A request that found the lock file standing as a link (dangling or not) or anything but a plain
// file: it is refused, never followed, in either mode. The folder's state, not a fault of the disk:
// 3049, a file unfit for work. Its words, the file named by its path, are what a run, the start-up
// and a gauge change say; a reading of the results says the same words, the file named as it stands
// in the data folder (MotivoSemResultados::TravaImpropria), and changes nothing.
struct ErroTravaImpropria : ErroExecucao {
    explicit ErroTravaImpropria(const std::string& arquivoTrava);
};
// The turn of one start-up to tell the report a repaired database carries, taken without waiting
// while the data folder is held: a lock on the folder's lock file at the byte the database file's
// number names (a lock of its own kind, apart from the folder's). Held from the look that finds the
// report until the report is removed, after its box: another start-up meanwhile finds it taken and
// tells nothing; a start-up killed before the removal lets it go with its process, so the next one
// tells the report again. A folder whose lock file cannot be opened gives every start-up the turn.
class VezDoRelatorio {
public:
    VezDoRelatorio(const std::string& pastaDados, std::uint64_t numeroArquivo);
    ~VezDoRelatorio();
    VezDoRelatorio(const VezDoRelatorio&) = delete;
    VezDoRelatorio& operator=(const VezDoRelatorio&) = delete;
    bool Tomada() const { return tomada_; }

private:
    int fd_ = -1;
    bool tomada_ = false;
};

// A disk error (3043) met by the lock itself: a look, the make or the lock of its file or folder. Its
// words name the file and the cause; `causa` is the system's code, for a caller that says the cause
// alone.
struct ErroDiscoTrava : ErroExecucao {
    ErroDiscoTrava(const std::string& passo, int causa);
    int causa;
};

// The message of a request that found the folder busy past its wait.
std::string TextoPastaEmUso(const std::string& pastaDados);
// What a window shows while its calculation waits for the folder.
inline constexpr const char* TextoEsperaPasta = "Aguardando o fim de outro cálculo na pasta de dados...";
inline constexpr const char* TituloEsperaPasta = "Outro Cálculo em Andamento";

} // namespace vendrix
