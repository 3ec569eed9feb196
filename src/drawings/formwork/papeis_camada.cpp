#include "drawings/formwork/papeis_camada.h"

#include "data/programa.h"

namespace vendrix {

namespace {

std::string ArquivoTipos(const Programa& ctx) { return ctx.CaminhoPrograma + "Modelos/acad.lin"; }

} // namespace

void CriaEstilosForma(Programa& ctx, CadHandle h) {
    CadHandle cont = CadSetCurLinetypeByName(h, "Continuous");
    struct Camada {
        const char* nome;
        int cor;
        bool travada;
    };
    for (const Camada& c : {Camada{"Camada Cian", 4, false}, Camada{"Camada Cinza", 9, false},
                            Camada{"Camada Azul Escuro", 184, true}, Camada{"Camada Vermelho Bonito", 230, true},
                            Camada{"Camada Verde Escuro", 97, true}, Camada{"Camada Verde Claro", 84, true},
                            Camada{"Camada Azul Bonito", 160, false}, Camada{"Camada Preta", 7, false}}) {
        CadHandle l = CadAddLayer(h, c.nome, c.cor, cont, 20);
        if (c.travada) CadLayerPutLock(l, 1);
    }
    CadHandle ts = CadAddTStyle(h, "Texto", ctx.CaminhoPrograma + "Fonts/Stylus bt.vcf");
    CadSetCurTStyle(h, ts);
    CadAddLinetypeF(h, "dashed", ArquivoTipos(ctx));
    CadHandle tracejada = CadSetCurLinetypeByName(h, "dashed");
    CadAddLayer(h, "Camada Magenta", 6, tracejada, 20);
    CadHandle ds = CadAddDimStyle(h, "Elemento");
    CadDimStylePutPrecision(ds, -1, 2);
    CadDimStylePutZeroSup(ds, 1, 1);
    CadDimStylePutArrow(ds, 4, 5);
    CadDimStylePutArrow(ds, 5, 5);
    CadDimStylePutArrow(ds, 6, 5);
    CadDimStylePutArrowSize(ds, 2.0);
    CadDimStylePutColor(ds, 1, 252);
    CadDimStylePutColor(ds, 2, 252);
    CadDimStylePutColor(ds, 3, 7);
    CadDimStylePutExtBeyond(ds, 2.0);
    CadDimStylePutExtOffset(ds, 2.0);
    CadDimStylePutTextHeight(ds, 7.0);
    CadDimStylePutTextPlace(ds, 9);
    CadDimStylePutTextStyleID(ds, CadTStyleGetID(ts));
    CadSetCurLinetypeByName(h, "Continuous");
}

void DefineCamadaForma(Programa& ctx, CadHandle h, int papel) {
    switch (papel) {
    case 1:
        CadSetCurLinetypeByName(h, "Continuous");
        CadSetCurLayerByName(h, "Camada Preta");
        break;
    case 2: {
        CadAddLinetypeF(h, "dashed", ArquivoTipos(ctx));
        CadLinetypePutScale(CadSetCurLinetypeByName(h, "dashed"), 10.0);
        CadSetCurLayerByName(h, "Camada Magenta");
        break;
    }
    case 3:
        CadSetCurLinetypeByName(h, "Continuous");
        CadSetCurLayerByName(h, "Camada Cian");
        break;
    case 4:
        CadSetCurLinetypeByName(h, "Continuous");
        CadSetCurLayerByName(h, "Camada Cinza");
        break;
    default:
        break;
    }
}

} // namespace vendrix
