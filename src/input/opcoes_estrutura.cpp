// The structure, joint, wall and modulus options and the reference values.
#include "input/opcoes_estrutura.h"

#include <initializer_list>


namespace vendrix {

EstadoPainelVento PainelVentoInicial() {
    EstadoPainelVento p;
    // Places are in twips at 15 to the pixel. Box 26 stands at 308, 64 pixels and box 29 at 492,
    // 128.
    p.Caixas = {CaixaVento{4620, 960, true}, CaixaVento{7080, 960, true}, CaixaVento{4320, 1920, true},
                CaixaVento{7380, 1920, true}};
    return p;
}

EstadoPainelVento PainelVento(int estrutura, bool paredes) {
    EstadoPainelVento p = PainelVentoInicial();
    auto esconde = [&p](std::initializer_list<int> caixas) {
        // The boxes are numbered 26..29 and the array from 0, so box c is entry c - 26.
        for (int c : caixas) p.Caixas[c - 26].Visivel = false;
    };
    switch (estrutura) {
    case 0:
    case 1:
        // Types 0 and 1 share sketches 0 and 1; without walls the two wall boxes 28 and 29 are
        // hidden.
        p.Esboco = paredes ? 0 : 1;
        if (!paredes) esconde({28, 29});
        break;
    case 2:
        p.Esboco = paredes ? 2 : 3;
        // Type 2 keeps slope box 26 and, with walls, only wall box 28.
        if (paredes) esconde({27, 29});
        else esconde({27, 28, 29});
        break;
    case 3:
        p.Esboco = paredes ? 4 : 5;
        // For type 3 box 27 moves from 960 to 1260 twips (84 pixels). With walls box 29 moves left
        // from 7380 to 6900 twips (460 pixels).
        p.Caixas[27 - 26].Top = 1260;
        if (paredes) p.Caixas[29 - 26].Left = 6900;
        else esconde({28, 29});
        break;
    default:
        break;
    }
    return p;
}

std::string LegendaParede(int estrutura) {
    return estrutura == 0 || estrutura == 1 ? "Estrutura fechada com paredes laterais"
                                            : "Estrutura fechada com parede lateral";
}

EstadoLigacao LigacaoDaEstrutura(int estrutura) {
    EstadoLigacao l;
    switch (estrutura) {
    case 0:
    // Types 0 and 1 select Engastada. Type 2 hides Engastada and selects Rotulada. Type 3 hides
    // both and selects neither.
    case 1: l.Seleciona = 1; break;
    case 2:
        l.Seleciona = 0;
        l.Engastada = false;
        break;
    case 3:
        l.Rotulada = false;
        l.Engastada = false;
        break;
    default: break;
    }
    return l;
}

// Each pair is a box index and a value; a button outside 0..2 writes nothing.
std::vector<ValorReferencia> ValoresReferencia(int botao) {
    switch (botao) {
    case 0: return {{24, 48}, {26, 1.2}, {27, 0.4}, {28, 0.7}, {29, 0.5}};
    case 1: return {{30, 210000}, {31, 25000}};
    case 2: return {{32, 1.4}, {33, 1.15}, {34, 1.4}, {35, 2}, {36, 250}};
    default: return {};
    }
}

} // namespace vendrix
