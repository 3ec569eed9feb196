#include "engine/estado_tirante.h"

#include "base/numeros.h"

namespace vendrix {

namespace {

bool SemForca(double forca) { return ArredondaPar(forca) == 0; }

} // namespace

double CoeficienteDoTirante(double resistencia, double forca) {
    return SemForca(forca) ? 0.0 : resistencia / forca;
}

std::pair<std::string, std::string> TextosDoCoeficiente(double coeficiente, double gamaF, std::string_view padrao,
                                                        std::string_view padraoMinimo) {
    auto textos = TextosDoVeredito(coeficiente, gamaF, padrao, padraoMinimo);
    // Both patterns extend `padrao`: the longer one tells the factor from both bounds.
    const std::string ruptura = PadraoDoVeredito(coeficiente, CoeficienteDeRuptura, padrao);
    if (ruptura.size() > PadraoDoVeredito(coeficiente, gamaF, padrao).size())
        textos.first = Formata(coeficiente, ruptura);
    return textos;
}

EstadoTirante AvaliaTirante(double forca, double resistencia, double gamaF) {
    if (SemForca(forca)) return EstadoTirante::NaoSolicitado;
    if (forca < 0) return EstadoTirante::Comprimido;
    // Written so that a safety factor that is not a number fails.
    return CoeficienteDoTirante(resistencia, forca) >= gamaF ? EstadoTirante::Suficiente
                                                             : EstadoTirante::Insuficiente;
}

} // namespace vendrix
