// The lock of a program's data folder that keeps the result files of one calculation whole.
//
// A calculation run (analysis, design, bar layout, its checks and its writes to Padrao) holds the
// lock exclusive from start to end; code that reads the result files to show or draw them holds it
// shared while it reads, so it never sees a set half written by a run of another process (the
// program and vendrix-calc on one folder, or two vendrix-calc):
//
//     TravaDados trava(ctx.PastaDados(), ModoTrava::Compartilhada);   // raises when still busy
//     const auto momentos = LeArquivo<RegistroEstacao>(ctx.PastaDados() + ArquivoMomentos);
//
// The lock is a file lock (flock) on "Calculo.trava" in the data folder, so it ends with the process
// that holds it, whatever way that process ends. Within one process the lock nests: a reader called
// from inside a run, or a run inside a run, takes nothing more (the calculation and the screens run
// on one thread). A request waits for the lock up to a bounded time, then raises ErroExecucao with
// the number ErroPastaEmUso and a message that says another calculation is under way. A caller with a
// window passes `aoEsperar`, called often while the wait lasts, to show that it waits and to keep
// the window painting.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace vendrix {

inline constexpr int ErroPastaEmUso = 3260; // the data folder is held by another calculation
inline constexpr std::chrono::milliseconds EsperaTravaPadrao{30000};
inline constexpr const char* ArquivoTrava = "Calculo.trava";

enum class ModoTrava { Exclusiva, Compartilhada };

class TravaDados {
public:
    TravaDados(const std::string& pastaDados, ModoTrava modo,
               std::chrono::milliseconds espera = EsperaTravaPadrao, const std::function<void()>& aoEsperar = {});
    ~TravaDados();
    TravaDados(const TravaDados&) = delete;
    TravaDados& operator=(const TravaDados&) = delete;

private:
    std::string chave_;
    ModoTrava modo_;
};

// The message of a request that found the folder busy past its wait.
std::string TextoPastaEmUso(const std::string& pastaDados);
// What a window shows while its calculation waits for the folder.
inline constexpr const char* TextoEsperaPasta = "Aguardando o fim de outro cálculo na pasta de dados...";

} // namespace vendrix
