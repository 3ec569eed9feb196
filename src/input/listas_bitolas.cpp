// The gauge lists of the calculation screen.
#include "input/listas_bitolas.h"

#include "base/numeros.h"

#include <utility>

namespace vendrix {

namespace {

// An item that does not read as a number counts as 0. It then matches no gauge that EscolheBitola
// moves, and it sorts before every positive one.
double ValorItem(const std::string& item) {
    double v = 0;
    return TextoParaNumero(item, v) ? v : 0;
}

bool Valido(const std::vector<std::string>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()); }

} // namespace

void EscolheBitola(ListasBitolas& l, double bitola) {
    if (bitola == 0) return;
    l.Escolhidas.push_back(TextoNumero(bitola));
    for (auto it = l.Disponiveis.begin(); it != l.Disponiveis.end(); ++it) {
        if (ValorItem(*it) == bitola) {
            l.Disponiveis.erase(it);
            return;
        }
    }
}

ListasBitolas ListasDoCatalogo(std::vector<std::string> catalogo, double ferro1, double ferro2) {
    ListasBitolas l{std::move(catalogo), {}};
    EscolheBitola(l, ferro1);
    EscolheBitola(l, ferro2);
    return l;
}

bool AdicionaBitola(ListasBitolas& l, int selecionado) {
    // A missing selection is not a refusal, so it returns true and moves nothing; only a full
    // chosen list gives false.
    if (l.Escolhidas.size() >= 2) return false;
    if (!Valido(l.Disponiveis, selecionado)) return true;
    l.Escolhidas.push_back(l.Disponiveis[selecionado]);
    l.Disponiveis.erase(l.Disponiveis.begin() + selecionado);
    return true;
}

void RemoveBitola(ListasBitolas& l, int selecionado) {
    if (!Valido(l.Escolhidas, selecionado)) return;
    std::string item = l.Escolhidas[selecionado];
    const double v = ValorItem(item);
    auto pos = l.Disponiveis.begin();
    while (pos != l.Disponiveis.end() && !(ValorItem(*pos) > v)) ++pos;
    l.Disponiveis.insert(pos, item);
    l.Escolhidas.erase(l.Escolhidas.begin() + selecionado);
}

void SobeBitola(ListasBitolas& l, int selecionado) {
    // The top item cannot rise; index 0 is left alone.
    if (!Valido(l.Escolhidas, selecionado) || selecionado == 0) return;
    std::swap(l.Escolhidas[selecionado], l.Escolhidas[selecionado - 1]);
}

void DesceBitola(ListasBitolas& l, int selecionado) {
    if (!Valido(l.Escolhidas, selecionado) || selecionado + 1 == static_cast<int>(l.Escolhidas.size())) return;
    std::swap(l.Escolhidas[selecionado], l.Escolhidas[selecionado + 1]);
}

void FerrosDaLista(const ListasBitolas& l, double& ferro1, double& ferro2) {
    // A chosen item that is not a number gives 0, the same as an absent one.
    ferro1 = l.Escolhidas.size() >= 1 ? ValorItem(l.Escolhidas[0]) : 0;
    ferro2 = l.Escolhidas.size() >= 2 ? ValorItem(l.Escolhidas[1]) : 0;
}

} // namespace vendrix
