// A form-work screen without widgets: boxes as plain texts, the name list as a vector, and a log of
// the panel, toolbar and mode changes the routines ask for.
#pragma once

#include "base/numeros.h"
#include "data/modelos_padrao.h"
#include "data/tela_forma.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace vendrix::teste {

// Stands in for the form-work screen. Each read returns text held in the public arrays, and each
// write stores into them. Actions with no state of their own append a line to Chamadas, so a test
// can check which ones a routine asked for and in what order.
class TelaFalsa : public TelaForma {
public:
    std::array<std::string, 19> P;
    std::array<std::string, 8> T;
    std::array<std::string, 3> D;
    std::string S0;
    std::array<std::string, 9> ValoresS; // TextoS(1..9): H, B1, B2, Bw, Hi1, Hi2, Ang1, Ang2, Ang3
    int Figura = 0;
    std::vector<std::string> Lista;
    std::vector<std::string> ListaSecoes;
    std::array<std::string, 3> J;
    int PaginaAtual = 0;
    bool EscolhaAberta = false;
    bool Valida = true;
    std::vector<std::string> Chamadas;

    // The boxes as the model choice leaves them for a model code.
    void Padrao(const std::string& codigo) {
        // Boxes whose model value is absent are left as empty text. D[2] and the S, J and list
        // members are not touched.
        const auto* m = PadraoDoModelo(codigo);
        for (int i = 0; i < 8; ++i)
            T[i] = m->TextoT[i] ? TextoNumero(*m->TextoT[i]) : "";
        // Only P[1] to P[18] are filled, so P[0] keeps whatever it held.
        for (int i = 1; i <= 18; ++i) P[i] = m->Medidas[i] ? TextoNumero(*m->Medidas[i]) : "";
        D[0] = TextoNumero(m->Espacamento);
        D[1] = TextoNumero(m->Nervura);
        Figura = m->TipoSecaoPeca;
    }

    // Reads use at(), so an index past the box count throws std::out_of_range.
    std::string TextoP(int i) const override { return P.at(i); }
    std::string TextoT(int i) const override { return T.at(i); }
    std::string TextoD(int i) const override { return D.at(i); }
    // The weight box TextoD(2) is a whole-number box.
    void DefineValorD(int i, double v) override { D.at(i) = i == 2 ? TextoInteiro(v) : TextoNumero(v); }
    // Index 0 is S0. Indexes 1 to 9 map onto ValoresS[0..8], so TextoS(4) returns the Bw text from
    // ValoresS[3].
    std::string TextoS(int i) const override { return i == 0 ? S0 : ValoresS.at(i - 1); }
    void DefineTextoS(int i, const std::string& t) override { (i == 0 ? S0 : ValoresS.at(i - 1)) = t; }
    void LimpaListaSecoes() override { ListaSecoes.clear(); }
    void AdicionaListaSecoes(const std::string& r) override { ListaSecoes.push_back(r); }
    std::string TextoJ(int i) const override { return J.at(i); }
    void DefineTextoJ(int i, const std::string& t) override { J.at(i) = t; }
    int Pagina() const override { return PaginaAtual; }
    void DefinePagina(int p) override { PaginaAtual = p; }
    int FiguraSecaoVisivel() const override { return Figura; }
    // Positions are 1-based and 0 means not found. With Lista {"a", "b"}, "b" gives 2 and "c"
    // gives 0. RemoveDaLista takes the same 1-based position.
    int ProcuraNaLista(const std::string& t) const override {
        auto it = std::find(Lista.begin(), Lista.end(), t);
        return it == Lista.end() ? 0 : static_cast<int>(it - Lista.begin()) + 1;
    }
    void AdicionaNaLista(const std::string& t) override { Lista.push_back(t); }
    void RemoveDaLista(int pos) override { Lista.erase(Lista.begin() + (pos - 1)); }
    bool EscolhaModeloAberta() const override { return EscolhaAberta; }
    void FocaBotaoModelo() override { Chamadas.push_back("FocaBotaoModelo"); }
    void MostraAbaNome() override { Chamadas.push_back("MostraAbaNome"); }
    void FechaEscolhaModelo() override { Chamadas.push_back("FechaEscolhaModelo"); }
    // Boolean arguments are logged as "1" or "0" after the action's name, for example
    // "ColocaAtualiza 1".
    void ColocaAtualiza(bool m) override { Chamadas.push_back(std::string("ColocaAtualiza ") + (m ? "1" : "0")); }
    void Navegar(bool m) override { Chamadas.push_back(std::string("Navegar ") + (m ? "1" : "0")); }
    void Editando(bool l) override { Chamadas.push_back(std::string("Editando ") + (l ? "1" : "0")); }
    void OrdenarElementos() override { Chamadas.push_back("OrdenarElementos"); }
    void MostraNumero() override { Chamadas.push_back("MostraNumero"); }
    void MostraRegistro(const std::string& t) override { Chamadas.push_back("Registro " + t); }
    void DefineModoEdicao(const std::string& m) override { Chamadas.push_back("Modo " + m); }
    void VerBarra(int b) override { Chamadas.push_back("VerBarra " + std::to_string(b)); }
    // Logs the call before answering, so the validation shows in Chamadas even when Valida makes
    // it fail.
    bool ValidaDados() override {
        Chamadas.push_back("ValidaDados");
        return Valida;
    }
};

} // namespace vendrix::teste
