// The ways out of the calculation screen on the result panel, as a user takes them: the section
// buttons and the same choices in the menu "Dimensionamento do Pórtico".
#pragma once

#include "painel_apoio.h"

namespace vendrix::teste {

// A way out of the calculation screen: a click on a section button, or the user's choice of that
// section in the menu "Dimensionamento do Pórtico".
struct SaidaDosDados {
    const char* nome;
    int secao;
    const char* ferramenta; // nullptr: the button
};
inline constexpr SaidaDosDados kSaidasDosDados[] = {
    {"button Pórtico", 1, nullptr},         {"button Esforços", 2, nullptr},
    {"button Armadura", 3, nullptr},        {"menu Desenho do Pórtico", 1, "ID_Desenho"},
    {"menu Esforços no Pórtico", 2, "ID_Esforco"}, {"menu Armadura no Pórtico", 3, "ID_Armadura"},
};
void SaiDosDados(PainelTeste& t, const SaidaDosDados& s);

// What the section's own routine records (PainelTeste::Chamadas) when it shows the section.
const char* RotinaDaSecao(int secao);

} // namespace vendrix::teste
