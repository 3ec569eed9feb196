// The checks of a calculation before it is saved.
#include "input/validacao_calculo.h"

#include "input/datas.h"

namespace vendrix {

std::string MensagemDaCaixa(int indice, const std::string& rotulo) {
    if (const char* t = TextoVerificacao(indice)) return t;
    return rotulo.empty() ? std::string("Valor incorreto") : rotulo + ": valor incorreto";
}

std::string MensagemTextoRecusado(const std::string& rotulo, TipoDado tipo, const std::string& mantido) {
    std::string nome = rotulo;
    while (nome.find("  ") != std::string::npos) nome.erase(nome.find("  "), 1);
    std::string texto = nome.empty() ? "O texto colado foi recusado" : nome + ": o texto colado foi recusado";
    texto += tipo == TipoDado::Inteiro ? "; este campo aceita só algarismos."
                                       : "; este campo aceita só algarismos e uma vírgula.";
    texto += mantido.empty() ? "\rO campo continua vazio." : "\rO campo continua com " + mantido + ".";
    return texto;
}

std::optional<FalhaValidacao> ValidaCalculo(const CalculoAtualDados& c, const LimitesFormas& formas) {
    if (c.Nome.empty()) return FalhaDaVerificacao(0);
    if (c.Obra.empty()) return FalhaDaVerificacao(1);
    if (!EhData(c.Cadastro)) return FalhaDaVerificacao(2);
    if (SoBrancos(c.NomePilar)) return FalhaDaVerificacao(3);
    if (SoBrancos(c.NomeViga)) return FalhaDaVerificacao(4);
    return VerificaValoresCalculo(c, formas);
}

} // namespace vendrix
