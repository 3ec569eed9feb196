// Feedback during long routines (the progress window and the busy cursor of the calculation) and
// during waits for what another process holds (the data folder, a busy database).
// Routines also call ProcessaEventos between steps so the window stays alive.
#pragma once

#include <string>
#include <vector>

namespace vendrix {

class Progresso {
public:
    virtual ~Progresso() = default;
    virtual void Inicia(const std::string& titulo, int maximo) { (void)titulo; (void)maximo; }
    virtual void Avanca(int valor, const std::string& texto = {}) { (void)valor; (void)texto; }
    virtual void Termina() {}
    virtual void Ocupado(bool ligado) { (void)ligado; }
    virtual void ProcessaEventos() {}
    // A wait for something another process holds: called as soon as the first try finds it busy and
    // then often while the wait lasts, never from inside the database's own callbacks. Shows `texto`
    // (the same text on every call of one wait), on the screen by the time the first call returns,
    // and keeps the window painting; what the user types or clicks meanwhile is dropped.
    // EsperaTerminada ends what the wait showed, whichever way it ended.
    virtual void Espera(const std::string& texto) { (void)texto; }
    // The same, where a window of the wait's own carries `titulo`: what is waited for.
    virtual void Espera(const std::string& texto, const std::string& titulo) {
        (void)titulo;
        Espera(texto);
    }
    virtual void EsperaTerminada() {}
};

// Headless: does nothing.
class ProgressoNulo : public Progresso {};

// Headless, for tests: records each wait shown (and its caption) and how often it let the window paint.
class ProgressoRegistrado : public Progresso {
public:
    void Espera(const std::string& texto) override;
    void Espera(const std::string& texto, const std::string& titulo) override;
    void EsperaTerminada() override;
    void ProcessaEventos() override { ++EventosProcessados; }
    std::vector<std::string> Esperas; // the text of each wait, once per wait
    std::vector<std::string> Titulos; // the caption of each wait that gave one, once per wait
    int EventosProcessados = 0;
    int EsperasTerminadas = 0;

private:
    bool esperando_ = false;
};

} // namespace vendrix
