/*
 * Records each wait once: repeated Espera calls before EsperaTerminada add nothing to the lists,
 * and only the paint count grows.
 */
#include "base/progresso.h"

namespace vendrix {

void ProgressoRegistrado::Espera(const std::string& texto) {
    if (!esperando_) Esperas.push_back(texto);
    esperando_ = true;
    // Every call counts as one paint.
    ++EventosProcessados;
}

void ProgressoRegistrado::Espera(const std::string& texto, const std::string& titulo) {
    if (!esperando_) Titulos.push_back(titulo);
    Espera(texto);
}

void ProgressoRegistrado::EsperaTerminada() {
    if (esperando_) ++EsperasTerminadas;
    esperando_ = false;
}

} // namespace vendrix
