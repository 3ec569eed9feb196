#include "base/espera.h"

#include "base/contexto.h"

#include <mutex>
#include <set>
#include <thread>

namespace vendrix {

namespace {

std::mutex& Guarda() {
    static std::mutex m;
    return m;
}

std::set<std::string>& Esgotadas() {
    static std::set<std::string> s;
    return s;
}

void Marca(const std::string& chave, bool esgotada) {
    std::lock_guard<std::mutex> g(Guarda());
    if (esgotada) Esgotadas().insert(chave);
    else Esgotadas().erase(chave);
}

} // namespace

AvisoEspera AvisoDoContexto(const ContextoBase& ctx, std::chrono::milliseconds limite) {
    return {limite, ctx.progresso, ctx.dialogos};
}

bool EsperaEsgotada(const std::string& chave) {
    std::lock_guard<std::mutex> g(Guarda());
    return Esgotadas().count(chave) > 0;
}

Aguardo::Aguardo(AvisoEspera aviso, TextosEspera textos)
    : aviso_(aviso), textos_(std::move(textos)), limite_(std::chrono::steady_clock::now() + aviso.Limite) {}

Aguardo::~Aguardo() {
    if (mostrada_ && aviso_.progresso) aviso_.progresso->EsperaTerminada();
}

bool Aguardo::Continua(bool avisa) {
    if (EsperaEsgotada(textos_.Chave)) return false;
    // A wait given any time at all shows itself at its first busy try, however late that try came
    // (a slow try, a loaded machine), and runs out at a later one: whoever is told the thing is in
    // use saw first what was waited for.
    const bool primeira = !mostrada_ && aviso_.Limite.count() > 0;
    if (!primeira && std::chrono::steady_clock::now() >= limite_) {
        Marca(textos_.Chave, true);
        if (mostrada_ && aviso_.progresso) aviso_.progresso->EsperaTerminada();
        mostrada_ = false;
        if (avisa && aviso_.dialogos)
            aviso_.dialogos->Informacao(TituloPrograma, textos_.EmUso, Icone::Critico);
        return false;
    }
    // Owed its end from here on, even when showing it fails half way.
    mostrada_ = true;
    if (aviso_.progresso) aviso_.progresso->Espera(textos_.Espera, textos_.Titulo);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}

void Aguardo::Conseguiu() { Marca(textos_.Chave, false); }

void EsqueceEsperaEsgotada(const std::string& chave) { Marca(chave, false); }

void EsqueceEsperasEsgotadas() {
    std::lock_guard<std::mutex> g(Guarda());
    Esgotadas().clear();
}

bool AguardaLivre(const AvisoEspera& aviso, const TextosEspera& textos, const std::function<bool()>& tenta) {
    Aguardo aguardo(aviso, textos);
    for (;;) {
        if (tenta()) {
            aguardo.Conseguiu();
            return true;
        }
        if (!aguardo.Continua()) return false;
    }
}

} // namespace vendrix
