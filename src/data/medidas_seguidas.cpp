#include "data/medidas_seguidas.h"

#include "base/lista_texto.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vendrix {

namespace {

enum Campo { H, B1, B2, Bw, Hi1, Hi2, Ang1, Ang2, Ang3 };

// The measures the section-shape step writes for a dominant section of type `tipo`: a double T
// leaves B2 as it was, a T writes it; any other type writes only the section's type.
std::array<bool, 9> CamposDaForma(std::int16_t tipo) {
    std::array<bool, 9> c{};
    if (tipo == 2 || tipo == 3)
        for (Campo k : {Bw, Hi1, Hi2, Ang1, Ang2, Ang3}) c[k] = true;
    if (tipo == 3) c[B2] = true;
    return c;
}

// A column's shaft: a rectangle clears B2 to Ang3, a double T writes them all, a T none.
std::array<bool, 9> CamposDoFusteDoPilar(std::int16_t tipo) {
    std::array<bool, 9> c{};
    if (tipo == 1 || tipo == 2)
        for (Campo k : {B2, Bw, Hi1, Hi2, Ang1, Ang2, Ang3}) c[k] = true;
    return c;
}

// "Bw, Hi1 e Hi2" for those measures; empty for none.
std::string ListaCampos(const std::array<bool, 9>& campos) {
    std::vector<std::string> itens;
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (campos[i]) itens.push_back(CamposMedidasSecao[i]);
    return ListaPorExtenso(itens);
}

// "Bw, Hi1 e Hi2 seguem a Seção Dominante."; empty for no measure.
std::string TextoSeguemDominante(const std::array<bool, 9>& campos) {
    const std::string lista = ListaCampos(campos);
    if (lista.empty()) return {};
    const bool uma = std::count(campos.begin(), campos.end(), true) == 1;
    return lista + (uma ? " segue" : " seguem") + " a Seção Dominante.";
}

} // namespace

MedidasSeguidas MedidasSeguidasDaSecao(const std::string& codigoModelo, int numero, std::int16_t tipoSecaoPeca,
                                       double m02) {
    MedidasSeguidas m;
    if (codigoModelo == "V002" && numero == 5) {
        m.Campos.fill(true);
        m.Onde = "Medidas iguais às da S06.";
        return m;
    }
    // A column's head is a rectangle whatever is typed: its other measures are stored as 0.
    if (codigoModelo == "P001" && numero == 1) {
        for (Campo k : {B2, Bw, Hi1, Hi2, Ang1, Ang2, Ang3}) m.Campos[k] = true;
        m.Onde = ListaCampos(m.Campos) + " são nulos na S01 (seção retangular).";
        return m;
    }
    // With no stretch between them, a V003's section 4 is section 5's depth and width.
    if (codigoModelo == "V003" && numero == 4 && m02 == 0) {
        m.Campos[H] = m.Campos[B1] = true;
        m.Onde = ListaCampos(m.Campos) + " seguem a S05.";
        return m;
    }
    const bool forma = (codigoModelo == "V001" && (numero == 4 || numero == 5)) ||
                       (codigoModelo == "V002" && numero == 6) ||
                       (codigoModelo == "V003" && (numero == 6 || numero == 7));
    if (forma) m.Campos = CamposDaForma(tipoSecaoPeca);
    else if (codigoModelo == "P001" && numero == 2) m.Campos = CamposDoFusteDoPilar(tipoSecaoPeca);
    m.Onde = TextoSeguemDominante(m.Campos);
    return m;
}

} // namespace vendrix
