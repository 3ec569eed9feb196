#include "drawings/frame/bloco_diagrama.h"

#include "data/estado_desenho.h"

namespace vendrix {

namespace {
constexpr int kCorLinha = 7;
// An empty pattern name is a solid fill: the file is named as the drawings always named it, and read
// by no one.
constexpr const char* kArquivoHachuras = "hatches.pat";
} // namespace

MontaBloco::MontaBloco(CadHandle h, EstadoDesenho& des) : h_(h), des_(des) {
    des_.EntidadesBloco.assign(1, 0);
    des_.QdeEntidades = 0;
}

void MontaBloco::Acrescenta(CadHandle e) {
    des_.EntidadesBloco.push_back(e);
    des_.QdeEntidades = static_cast<std::int32_t>(des_.EntidadesBloco.size() - 1);
}

void MontaBloco::Linha(double x1, double y1, double x2, double y2, int cor) {
    const CadHandle e = CadAddLine(h_, x1, y1, 0, x2, y2, 0);
    CadEntityPutColor(e, cor);
    Acrescenta(e);
}

void MontaBloco::Circulo(double raio, double escalaHachura) {
    const CadHandle c = CadAddCircle(h_, 0, 0, 0, raio);
    CadEntityPutColor(c, kCorLinha);
    Acrescenta(c);
    if (escalaHachura > 0) {
        CadAddHatchPath(c);
        Acrescenta(CadAddHatch(h_, kArquivoHachuras, "", escalaHachura, 0));
    }
}

std::int32_t MontaBloco::Fecha(const char* nome) {
    const CadHandle bloco = CadAddBlock(h_, nome, 0, 0, 0);
    for (int i = 1; i <= des_.QdeEntidades; ++i)
        CadBlockAddEntity(bloco, des_.EntidadesBloco[static_cast<std::size_t>(i)]);
    return CadBlockGetID(bloco);
}

} // namespace vendrix
