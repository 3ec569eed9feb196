// What the option controls of the calculation screen decide: the wind panel (sketch and coefficient
// boxes) for a structure type and its walls, the joint options of a structure type and the
// reference values of the three reference buttons.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vendrix {

// A wind coefficient box (26..29) on the wind sketch; positions in twips within the wind frame.
struct CaixaVento {
    int Left = 0, Top = 0;
    bool Visivel = true;
};

struct EstadoPainelVento {
    int Esboco = -1; // Vento(0..5) shown; -1 none
    std::array<CaixaVento, 4> Caixas; // boxes 26, 27, 28, 29
};

// Every sketch hidden, the four boxes visible at their designed places.
EstadoPainelVento PainelVentoInicial();
// The panel for structure type 0..3 with or without side walls; any other type leaves it reset.
EstadoPainelVento PainelVento(int estrutura, bool paredes);

// Caption of the side-wall check box: plural for the two-slope sheds (types 0 and 1).
std::string LegendaParede(int estrutura);

// The joint options for a structure type: which are shown and which gets selected (-1: none, the
// joint stays as it was; 0 "Rotulada"; 1 "Engastada").
struct EstadoLigacao {
    bool Rotulada = true, Engastada = true; // visible
    int Seleciona = -1;
};
EstadoLigacao LigacaoDaEstrutura(int estrutura);

// What a reference button writes, in order: boxes with their values. Button 0 also ticks the
// side-wall box first, button 1 clears the modulus option last.
struct ValorReferencia {
    int Caixa;
    double Valor;
};
std::vector<ValorReferencia> ValoresReferencia(int botao);

} // namespace vendrix
