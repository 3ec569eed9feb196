#include "cad/estilos_desenho.h"

#include "base/caminhos.h"
#include "data/programa.h"

namespace vendrix {

namespace {

struct CamadaEstilo {
    const char* Nome;
    int Cor;
    bool Travada;
};

// In the order the restyle adds them; "Camada Magenta" (dashed) comes last, after the line type.
constexpr CamadaEstilo kCamadasContinuas[] = {
    {"Camada Cian", 4, false},         {"Camada Cinza", 9, false},        {"Camada Azul Escuro", 184, true},
    {"Camada Vermelho Bonito", 230, true}, {"Camada Verde Escuro", 97, true}, {"Camada Verde Claro", 84, true},
    {"Camada Azul Bonito", 160, false}, {"Camada Preta", 7, false},
};

constexpr int kEspessura = 20;

// The line types of the program's drawings, among its model files.
constexpr const char* ArquivoTiposLinha = "acad.lin";

const char* const kCamadasPapel[] = {"",
                                     "Camada Preta",
                                     "Camada Magenta",
                                     "Camada Cian",
                                     "Camada Cinza",
                                     "Camada Azul Escuro",
                                     "Camada Azul Bonito",
                                     "Camada Vermelho Bonito",
                                     "Camada Verde Claro",
                                     "Camada Verde Escuro",
                                     "Camada Tracejada"};

} // namespace

const char* CamadaDoPapel(int CodigoCamada) {
    return CodigoCamada >= 1 && CodigoCamada <= 10 ? kCamadasPapel[CodigoCamada] : "";
}

// The font and the line-type file are named without a folder: the engine finds them among the
// program's fonts and model files, and a saved drawing names them alike from any installation.
void CriarEstilosDesenho(CadHandle h, FonteEstilos& fonte) {
    CadFontsList(h);
    const CadHandle continua = CadSetCurLinetypeByName(h, "Continuous");
    for (const CamadaEstilo& c : kCamadasContinuas) {
        const CadHandle camada = CadAddLayer(h, c.Nome, c.Cor, continua, kEspessura);
        if (c.Travada) CadLayerPutLock(camada, 1);
    }
    const CadHandle texto = CadAddTStyle(h, "Texto", FonteTexto);
    fonte.EstiloTexto = CadTStyleGetID(texto);
    CadSetCurTStyle(h, texto);
    CadAddLinetypeF(h, "dashed", ArquivoTiposLinha);
    const CadHandle tracejada = CadSetCurLinetypeByName(h, "dashed");
    CadAddLayer(h, "Camada Magenta", 6, tracejada, kEspessura);
    CriarEstilosCota(h, fonte);
}

void CriarEstilosDesenho(Programa& ctx, CadHandle h) {
    FonteEstilos fonte{ctx.CalculoAtual.Cobrimento, ctx.CalculoAtual.Ferro1, 0};
    CriarEstilosDesenho(h, fonte);
    ctx.Desenho.EstiloTexto = fonte.EstiloTexto;
}

void CriarEstilosCota(CadHandle h, FonteEstilos& fonte) {
    for (const bool secao : {true, false}) {
        const CadHandle estilo = CadAddDimStyle(h, secao ? "Secao" : "Elemento");
        CadDimStylePutPrecision(estilo, -1, 2);
        CadDimStylePutZeroSup(estilo, 1, 1);
        CadDimStylePutArrow(estilo, 4, 5);
        CadDimStylePutArrow(estilo, 5, 5);
        if (!secao) CadDimStylePutArrow(estilo, 6, 5);
        CadDimStylePutArrowSize(estilo, secao ? 1.0 : 2.0);
        CadDimStylePutColor(estilo, 1, 252);
        CadDimStylePutColor(estilo, 2, 252);
        CadDimStylePutColor(estilo, 3, 7);
        CadDimStylePutExtBeyond(estilo, secao ? 0.5 : 2.0);
        CadDimStylePutExtOffset(estilo, secao ? 0.5 : 2.0);
        CadDimStylePutTextHeight(estilo, secao ? 1.0 : 7.0);
        CadDimStylePutTextPlace(estilo, 9);
        CadDimStylePutTextStyleID(estilo, fonte.EstiloTexto);
    }
    CriarEstilosMultilinha(h, fonte);
}

void CriarEstilosMultilinha(CadHandle h, const FonteEstilos& fonte) {
    // Line 1 of "Elemento" runs along the main bar's axis (one cover and one bar radius inside the
    // outline); line 1 of "Secao" along the stirrup, at the cover.
    for (const bool elemento : {true, false}) {
        const CadHandle estilo = CadAddMlineStyle(h, elemento ? "Elemento" : "Secao");
        CadMlineStylePutColor(estilo, 0, 7);
        CadMlineStylePutColor(estilo, 1, elemento ? 5 : 97);
        CadMlineStylePutOffset(estilo, 0, 0);
        CadMlineStylePutOffset(estilo, 1, elemento ? -(fonte.Cobrimento + fonte.Ferro1 / 20) : -fonte.Cobrimento);
    }
}

void DefinirCamada(std::int16_t CodigoCamada, CadHandle h) {
    if (CodigoCamada < 1 || CodigoCamada > 10) return;
    if (CodigoCamada == 2 || CodigoCamada == 10) {
        // A drawing that already holds "dashed" reads no file.
        CadAddLinetypeF(h, "dashed", ArquivoTiposLinha);
        CadLinetypePutScale(CadSetCurLinetypeByName(h, "dashed"), CodigoCamada == 2 ? 10.0 : 7.0);
    } else {
        CadSetCurLinetypeByName(h, "Continuous");
    }
    CadSetCurLayerByName(h, kCamadasPapel[CodigoCamada]);
}

} // namespace vendrix
