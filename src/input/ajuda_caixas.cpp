#include "input/ajuda_caixas.h"

#include "base/numeros.h"
#include "input/caixas_calculo.h"
#include "input/validacao_calculo.h"

#include <cmath>

namespace vendrix {

namespace {

std::string Numero(double v) { return TextoNumero(v); }

// The unit as the screen writes it, without its closing point ("m." is "m").
std::string Unidade(const DefinicaoCaixa& d) {
    std::string u = d.Unidade;
    if (!u.empty() && u.back() == '.') u.pop_back();
    return u;
}

// The values the check of the box accepts; empty for a box the program fills or does not check.
std::string Faixa(int indice, const std::string& unidade) {
    const std::string u = unidade.empty() ? "" : " " + unidade;
    switch (indice) {
    case 5: return "Valores aceitos: maiores que 0, até o vão que a fôrma da viga faz.";
    case 6: return "Valores aceitos: de 2" + u + " até o comprimento da fôrma do pilar menos o engastamento.";
    case 17: case 18: case 21: return "Valores aceitos: maiores que 0.";
    default: break;
    }
    const FaixaValores* f = FaixaDaCaixa(indice);
    if (!f) return {};
    if (std::isinf(f->Maximo)) return "Valores aceitos: " + Numero(f->Minimo) + " ou mais.";
    return "Valores aceitos: de " + Numero(f->Minimo) + " a " + Numero(f->Maximo) + u + ".";
}

} // namespace

std::string TextoOQueE(int indice) {
    const DefinicaoCaixa& d = CaixasCalculo()[static_cast<std::size_t>(indice)];
    std::string rotulo = d.Rotulo;
    // The wind coefficients share one heading on the screen.
    if (rotulo.empty()) rotulo = std::string("Coeficiente de vento ") + d.Membro;
    while (rotulo.find("  ") != std::string::npos) rotulo.erase(rotulo.find("  "), 1);
    std::string texto = rotulo;
    const std::string unidade = Unidade(d);
    if (!unidade.empty()) texto += " (" + unidade + ")";
    texto += ".";
    if (d.SomenteLeitura) return texto + "\nCalculado pelo programa.";
    if (d.SoLista) texto += "\nEscolha um valor da lista.";
    const std::string faixa = Faixa(indice, unidade);
    if (!faixa.empty()) return texto + "\n" + faixa;
    // A box checked only for being filled or chosen: the check's own words.
    const std::string mensagem = MensagemDaCaixa(indice, "");
    if (mensagem != MensagemDaCaixa(-1, "")) texto += "\n" + mensagem + ".";
    return texto;
}

} // namespace vendrix
