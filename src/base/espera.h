// How the program waits for what another process holds (the data folder's lock, a busy database):
// the wait shows its text at once and keeps the window painting, ends at a limit, and when it runs
// out tells the user once, in plain words, that the thing is in use.
#pragma once

#include "base/dialogos.h"
#include "base/progresso.h"

#include <chrono>
#include <functional>
#include <string>

namespace vendrix {

inline constexpr std::chrono::milliseconds EsperaPadrao{30000};

// What a wait shows and how long it lasts. A window passes its progress (the waiting text) and its
// dialogs (the message when the wait runs out); without them the wait is silent.
struct AvisoEspera {
    AvisoEspera(std::chrono::milliseconds limite = EsperaPadrao, Progresso* p = nullptr, Dialogos* d = nullptr)
        : Limite(limite), progresso(p), dialogos(d) {}
    std::chrono::milliseconds Limite;
    Progresso* progresso;
    Dialogos* dialogos;
};

struct ContextoBase;
// The wait of a routine run for `ctx`: shown and told through its progress and dialogs.
AvisoEspera AvisoDoContexto(const ContextoBase& ctx, std::chrono::milliseconds limite);

// What a wait for one thing shows: `Espera` while it lasts, under `Titulo` in a window of its own
// (no calculation's window being up), and `EmUso` when it runs out.
struct TextosEspera {
    std::string Chave; // names the thing waited for (a folder, a file)
    std::string Espera;
    std::string EmUso;
    std::string Titulo;
};

// One wait for the thing `textos.Chave` names, driven by its caller's tries. A wait that ran out is
// remembered until a try for the same thing succeeds or the user's action ends
// (EsqueceEsperasEsgotadas): a later request of the same action meets the thing still busy and gives
// up at once, without waiting or telling again, so one action of the user waits and is told once.
class Aguardo {
public:
    Aguardo(AvisoEspera aviso, TextosEspera textos);
    ~Aguardo();
    Aguardo(const Aguardo&) = delete;
    Aguardo& operator=(const Aguardo&) = delete;

    // After a try that found the thing busy: shows the wait, lets the window paint and pauses a
    // moment; false when the wait ran out (the user then told, unless `avisa` is false) or an
    // earlier wait for the thing already had.
    bool Continua(bool avisa = true);
    // The thing was free: an earlier wait that ran out is forgotten.
    void Conseguiu();

private:
    AvisoEspera aviso_;
    TextosEspera textos_;
    std::chrono::steady_clock::time_point limite_;
    bool mostrada_ = false;
};

// Tries `tenta` until it returns true, waiting as Aguardo does between tries; false when the wait
// ran out.
bool AguardaLivre(const AvisoEspera& aviso, const TextosEspera& textos, const std::function<bool()>& tenta);

// Whether a wait for the thing `chave` names ran out and no try for it has succeeded since.
bool EsperaEsgotada(const std::string& chave);
// The thing `chave` names proved free: a wait for it is begun again.
void EsqueceEsperaEsgotada(const std::string& chave);
// The user's action that met the busy things has ended: the next one waits for them again.
void EsqueceEsperasEsgotadas();

} // namespace vendrix
