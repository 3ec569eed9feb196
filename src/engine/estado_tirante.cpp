#include "engine/estado_tirante.h"

#include "base/numeros.h"

namespace vendrix {

namespace {

bool SemForca(double forca) { return ArredondaPar(forca) == 0; }

} // namespace

double CoeficienteDoTirante(double resistencia, double forca) {
    return SemForca(forca) ? 0.0 : resistencia / forca;
}

EstadoTirante AvaliaTirante(double forca, double resistencia, double gamaF) {
    if (SemForca(forca)) return EstadoTirante::NaoSolicitado;
    if (forca < 0) return EstadoTirante::Comprimido;
    // Written so that a safety factor that is not a number fails.
    return CoeficienteDoTirante(resistencia, forca) >= gamaF ? EstadoTirante::Suficiente
                                                             : EstadoTirante::Insuficiente;
}

} // namespace vendrix
