// Feedback during long routines (the progress window and the busy cursor of the calculation).
// Routines also call ProcessaEventos between steps so the window stays alive.
#pragma once

#include <string>

namespace vendrix {

class Progresso {
public:
    virtual ~Progresso() = default;
    virtual void Inicia(const std::string& titulo, int maximo) { (void)titulo; (void)maximo; }
    virtual void Avanca(int valor, const std::string& texto = {}) { (void)valor; (void)texto; }
    virtual void Termina() {}
    virtual void Ocupado(bool ligado) { (void)ligado; }
    virtual void ProcessaEventos() {}
};

// Headless: does nothing.
class ProgressoNulo : public Progresso {};

} // namespace vendrix
