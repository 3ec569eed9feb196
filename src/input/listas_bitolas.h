// The two gauge lists of the calculation screen: the available gauges in ascending order and the
// chosen ones (at most two, `Ferro1` then `Ferro2`). Items are gauges in millimetres written as
// numbers in the user's locale, and are compared as numbers read in that locale.
#pragma once

#include <string>
#include <vector>

namespace vendrix {

struct ListasBitolas {
    std::vector<std::string> Disponiveis;
    std::vector<std::string> Escolhidas;
};

// Appends `bitola` to the chosen gauges and takes the first equal gauge out of the available ones
// (none when the catalogue does not have it). A gauge of 0 is no choice and moves nothing.
void EscolheBitola(ListasBitolas& l, double bitola);

// The lists over the gauge catalogue `catalogo` (ascending) with `ferro1` then `ferro2` chosen.
ListasBitolas ListasDoCatalogo(std::vector<std::string> catalogo, double ferro1, double ferro2);

// The gauge buttons; `selecionado` is the selected item of the list the button acts on (-1 none).
// Adding a third gauge is refused: false, nothing moves.
bool AdicionaBitola(ListasBitolas& l, int selecionado);
void RemoveBitola(ListasBitolas& l, int selecionado);
void SobeBitola(ListasBitolas& l, int selecionado);
void DesceBitola(ListasBitolas& l, int selecionado);

// `Ferro1` and `Ferro2` as the chosen list gives them (0 for an absent entry).
void FerrosDaLista(const ListasBitolas& l, double& ferro1, double& ferro2);

} // namespace vendrix
