// PROVISIONAL: stands in for the program's styles until they land; replaced by the shared ones.
#include "drawings/frame/estado_diagramas.h"

#include "data/programa.h"

namespace vendrix {

namespace {
const char* const kCamadas[] = {"",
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
}

void EstilizaDiagrama(Programa& ctx, CadHandle h) {
    CadHandle cont = CadSetCurLinetypeByName(h, "Continuous");
    struct L {
        const char* name;
        int color;
        bool locked;
    } layers[] = {{"Camada Cian", 4, false},          {"Camada Cinza", 9, false},
                  {"Camada Azul Escuro", 184, true},  {"Camada Vermelho Bonito", 230, true},
                  {"Camada Verde Escuro", 97, true},  {"Camada Verde Claro", 84, true},
                  {"Camada Azul Bonito", 160, false}, {"Camada Preta", 7, false}};
    for (const L& l : layers) {
        CadHandle layer = CadAddLayer(h, l.name, l.color, cont, 20);
        if (l.locked) CadLayerPutLock(layer, 1);
    }
    CadHandle ts = CadAddTStyle(h, "Texto", ctx.CaminhoPrograma + "Fonts/Stylus bt.vcf");
    CadSetCurTStyle(h, ts);
    CadAddLinetypeF(h, "dashed", ctx.CaminhoPrograma + "Modelos/acad.lin");
    CadAddLayer(h, "Camada Magenta", 6, CadSetCurLinetypeByName(h, "dashed"), 20);
}

void CamadaDiagrama(CadHandle h, int codigo) {
    if (codigo < 1 || codigo > 10) return;
    CadSetCurLinetypeByName(h, "Continuous");
    CadSetCurLayerByName(h, kCamadas[codigo]);
}

} // namespace vendrix
