/*
 * Reads the stored rows of a calculation, of the column and beam form-works it names, and of the
 * Ferragem table into LinhaLida values. FormaLida gives a form-work's name, trimmed model,
 * eighteen measures and its sections by number.
 */
#include "data/linhas_calculo.h"

#include "base/numeros.h"
#include "data/medidas_forma.h"

#include <cmath>

namespace vendrix {

namespace {

// The key a number column holds, when it holds a whole number a key can be.
std::int32_t Chave(const CampoLido& c) {
    // Anything that is not a number, or whose size passes 2147483647 (3.0e9, or NaN, which fails
    // the comparison), gives 0, which LeForma reads as no form-work.
    if (c.Tipo != Conteudo::Numero || !(std::abs(c.Numero) <= 2147483647.0)) return 0;
    return ParaInteiro32(c.Numero);
}

} // namespace

std::string FormaLida::Nome() const { return Elemento ? Elemento->Campo("NomePeca").Texto : std::string(); }

std::string FormaLida::Modelo() const { return Elemento ? AparaEspacos(Elemento->Campo("Modelo").Texto) : std::string(); }

std::vector<double> FormaLida::Medidas() const {
    // Index 0 stays 0 so that m[k] is measure k; without an Elementos row all 19 are 0.
    std::vector<double> m(19, 0.0);
    if (!Elemento) return m;
    for (int k = 1; k <= 18; ++k) m[static_cast<std::size_t>(k)] = Elemento->Numero(NomeMedida(k));
    return m;
}

const LinhaLida* FormaLida::Secao(std::int16_t numero) const {
    for (const auto& s : Secoes) {
        const auto& n = s.Campo("NumeroSecao");
        // The first row read with that number wins.
        if (n.Tipo == Conteudo::Numero && n.Numero == numero) return &s;
    }
    return nullptr;
}

FormaLida LeForma(db::Database& banco, std::int32_t codigo) {
    FormaLida f;
    f.Codigo = codigo;
    // Code 0 queries nothing: Elemento stays empty and Secoes and Segmentos have no rows.
    if (codigo == 0) return f;
    const std::vector<db::Value> chave{static_cast<long long>(codigo)};
    auto elementos = LeLinhas(banco, "Elementos", "CodigoPeca = ?", chave);
    if (!elementos.empty()) f.Elemento = std::move(elementos.front());
    f.Secoes = LeLinhas(banco, "Secoes", "CodigoPeca = ?", chave);
    f.Segmentos = LeLinhas(banco, "Segmentos", "CodigoPeca = ?", chave);
    return f;
}

std::vector<LinhaLida> LeFerragem(db::Database& banco) { return LeLinhas(banco, "Ferragem", "1", {}, "Bitola, rowid"); }

LinhasCalculo LeLinhasCalculo(db::Database& banco, std::int32_t codigoCalculo) {
    LinhasCalculo l;
    auto calculos = LeLinhas(banco, "Calculos", "CodigoCalculo = ?", {static_cast<long long>(codigoCalculo)});
    // Without a Calculos row, Pilar and Viga stay empty, yet Ferragem is still read.
    if (!calculos.empty()) {
        l.Calculo = std::move(calculos.front());
        l.Pilar = LeForma(banco, Chave(l.Calculo->Campo("CodigoPilar")));
        l.Viga = LeForma(banco, Chave(l.Calculo->Campo("CodigoViga")));
    }
    l.Ferragem = LeFerragem(banco);
    return l;
}

} // namespace vendrix
