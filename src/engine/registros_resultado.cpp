#include "engine/registros_resultado.h"

#include "engine/analise_portico.h"

namespace vendrix {

double FlechaMaximaViga(const std::vector<RegistroEstacao>& deformacoes) {
    double flecha = 0;
    for (std::size_t i = 0; i < deformacoes.size() && i < NumeroEstacoes; ++i)
        if (deformacoes[i].ValorViga > flecha) flecha = deformacoes[i].ValorViga;
    return flecha;
}

const std::vector<std::string>& ArquivosResultado() {
    static const std::vector<std::string> nomes = {
        ArquivoMomentos,       ArquivoCortantes,    ArquivoNormais,      ArquivoDeformacoes,
        ArquivoVentoMomentos,  ArquivoVentoCortantes, ArquivoVentoNormais, ArquivoVentoDeformacoes,
        ArquivoTirante,        ArquivoManuseio,     ArquivoResumo,       ArquivoEsforcos,
        ArquivoCalculo,        ArquivoArmadura};
    return nomes;
}

void RegistroEstacao::Escreve(BufferRegistro& b) const {
    b.Double(0, ValorPilar);
    b.Double(8, ValorViga);
}

RegistroEstacao RegistroEstacao::Le(const BufferRegistro& b) { return {b.Double(0), b.Double(8)}; }

void RegistroTirante::Escreve(BufferRegistro& b) const {
    b.Int32(0, CodigoCalculo);
    b.Double(4, ForcaCargas);
    b.Double(12, ForcaVento);
}

RegistroTirante RegistroTirante::Le(const BufferRegistro& b) { return {b.Int32(0), b.Double(4), b.Double(12)}; }

void RegistroEsforcos::Escreve(BufferRegistro& b) const {
    b.Double(0, MomentoPilar);
    b.Double(8, MomentoViga);
    b.Double(16, CortantePilar);
    b.Double(24, CortanteViga);
    b.Double(32, NormalPilar);
    b.Double(40, NormalViga);
}

RegistroEsforcos RegistroEsforcos::Le(const BufferRegistro& b) {
    return {b.Double(0), b.Double(8), b.Double(16), b.Double(24), b.Double(32), b.Double(40)};
}

void RegistroResumo::Escreve(BufferRegistro& b) const {
    b.Double(0, MomentoMaxPilar);
    b.Double(8, NormalMaxPilar);
    b.Int16(16, OrigemMaxPilar);
    b.Double(18, MomentoMinPilar);
    b.Double(26, NormalMinPilar);
    b.Int16(34, OrigemMinPilar);
    b.Double(36, MomentoMaxViga);
    b.Double(44, NormalMaxViga);
    b.Int16(52, OrigemMaxViga);
    b.Double(54, MomentoMinViga);
    b.Double(62, NormalMinViga);
    b.Int16(70, OrigemMinViga);
    b.Double(72, CortantePilar);
    b.Double(80, CortanteViga);
}

RegistroResumo RegistroResumo::Le(const BufferRegistro& b) {
    RegistroResumo r;
    r.MomentoMaxPilar = b.Double(0);
    r.NormalMaxPilar = b.Double(8);
    r.OrigemMaxPilar = b.Int16(16);
    r.MomentoMinPilar = b.Double(18);
    r.NormalMinPilar = b.Double(26);
    r.OrigemMinPilar = b.Int16(34);
    r.MomentoMaxViga = b.Double(36);
    r.NormalMaxViga = b.Double(44);
    r.OrigemMaxViga = b.Int16(52);
    r.MomentoMinViga = b.Double(54);
    r.NormalMinViga = b.Double(62);
    r.OrigemMinViga = b.Int16(70);
    r.CortantePilar = b.Double(72);
    r.CortanteViga = b.Double(80);
    return r;
}

} // namespace vendrix
