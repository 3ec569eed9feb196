/*
 * Checks whether each section row of the current form-work can be stored, and words the refusal.
 * RecusasSecoesForma reads the rows in section order. A row with an empty measure is refused
 * through RecusaSemValor; otherwise its fields are copied and passed to RecusaMedidasSecao. That
 * function checks each measure's range, then asks MedidaSemSecao for the measure to blame, and
 * uses PartesQueSeCruzam only to choose the wording. A refused measure that MedidasSeguidasDaSecao
 * sets from elsewhere gets a note saying where.
 */
#include "data/recusa_secao.h"

#include "base/lista_texto.h"
#include "base/numeros.h"
#include "data/campos.h"
#include "data/leitura_secao.h"
#include "data/medidas_forma.h"
#include "data/medidas_seguidas.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

#include <algorithm>
#include <cmath>

namespace vendrix {

namespace {

// "H = 40, B1 = 20, ..., Ang3 = 0".
std::string ListaMedidas(const std::array<double, 9>& v) {
    std::string s;
    // A comma goes before every entry except the first, so all nine measures appear in box order.
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + std::string(CamposMedidasSecao[i]) + " = " + TextoMedidaSecao(v[i]);
    return s;
}

std::string Igual(std::size_t medida, double v) {
    return std::string(CamposMedidasSecao[medida]) + " = " + TextoMedidaSecao(v);
}

// "Hi1 = 4, B1 = 40 e Ang1 = 20": the measures of one flange.
std::string MedidasMesa(const std::array<double, 9>& v, std::size_t hi, std::size_t b, std::size_t ang) {
    return ListaPorExtenso({Igual(hi, v[hi]), Igual(b, v[b]), Igual(ang, v[ang])});
}

// Flanges that pass H only with their haunches: every measure of each flange, the web's width, the
// depth they reach together and H.
std::string MesasComMisulas(const GeometriaSecaoDados& g, const std::array<double, 9>& v) {
    enum { H, B1, B2, Bw, Hi1, Hi2, Ang1, Ang2 };
    // The flange depths are derived on a copy, so the caller's geometry stays unchanged.
    GeometriaSecaoDados s = g;
    DerivaAlturasMesa(s);
    // Type 2 has two equal flanges, so one flange's measures and twice its depth describe both;
    // any other type names each flange and adds the two depths.
    const bool duplo = g.TipoSecao == 2;
    const std::string mesas = duplo ? "as duas mesas, de " + MedidasMesa(v, Hi1, B1, Ang1)
                                    : "a mesa superior, de " + MedidasMesa(v, Hi1, B1, Ang1) + ", e a inferior, de " +
                                          MedidasMesa(v, Hi2, B2, Ang2);
    const double juntas = duplo ? 2 * s.AlturaMesa1 : s.AlturaMesa1 + s.AlturaMesa2;
    return mesas + ", somam com as mísulas " + TextoMedidaSecao(juntas) + " na alma de " + Igual(Bw, v[Bw]) +
           ", mais que " + Igual(H, v[H]);
}

} // namespace

std::string TextoMedidaSecao(double v) {
    // The box's pattern has no use beyond the digits a Double holds in full.
    if (!std::isfinite(v) || std::abs(v) >= 1e15) return TextoNumero(v);
    // Trailing zeros and then a bare separator are trimmed: 12.50 becomes "12.5" and 3.00 becomes
    // "3". A small negative value shown as -0.00 trims to "-0" and is then written as "0".
    std::string t = Formata(v, "0.00");
    while (t.back() == '0') t.pop_back();
    if (t.back() == SeparadorDecimal()) t.pop_back();
    return t == "-0" ? "0" : t;
}

RecusaSecao RecusaSemValor(int numero, std::size_t medida) {
    const std::string campo = CamposMedidasSecao[medida];
    return RecusaSecao{numero, medida, "A seção " + RotuloSecao(numero) + " não tem valor em " + campo + ".",
                       campo + " vazio"};
}

std::string RotuloSecao(int numero) {
    // Padding before cutting keeps two digits: 7 gives "007" and then "S07"; 123 gives "00123" and
    // then "S23".
    const std::string t = "00" + std::to_string(numero);
    return "S" + t.substr(t.size() - 2);
}

std::optional<RecusaSecao> RecusaMedidasSecao(const GeometriaSecaoDados& g, int numero) {
    const auto v = MedidasSecao(g);
    const std::string secao = "A seção " + RotuloSecao(numero);
    // The first measure out of range, in box order, is the one refused.
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!MedidaNoIntervalo(v[i]))
            return RecusaSecao{numero, i,
                               secao + " teria " + Igual(i, v[i]) + ", e uma medida de seção vai de 0 a " +
                                   TextoNumero(MedidaMaximaForma) + ".",
                               Igual(i, v[i])};
    const auto medida = MedidaSemSecao(g, g.TipoSecao);
    if (!medida) return std::nullopt;
    // No single measure is to blame, so both the text and Valor carry the whole list.
    if (*medida == MedidaSemSecaoUnica)
        return RecusaSecao{numero, *medida, secao + " não teria área com as medidas " + ListaMedidas(v) + ".",
                           ListaMedidas(v)};
    // Parts that cross are said with the measure they cross by; two depths that only together pass
    // it, both; flanges that pass it only with their haunches, every measure they are made of.
    std::string valor = Igual(*medida, v[*medida]);
    // MedidaSemSecao may stop earlier at a non-finite or non-positive measure, so the crossing
    // parts shape the message only when they blame the same measure.
    const auto c = PartesQueSeCruzam(g, g.TipoSecao);
    if (c && c->Medida == *medida && c->ComMisulas) {
        valor = MesasComMisulas(g, v);
        return RecusaSecao{numero, *medida, secao + " não teria área: " + valor + ".", valor};
    }
    if (c && c->Medida == *medida && c->Soma) {
        // The two depths are named in box order whichever one was blamed, so Hi1 always comes
        // before Hi2.
        const auto [primeira, segunda] = std::minmax(*c->Soma, c->Medida);
        valor = Igual(primeira, v[primeira]) + " e " + Igual(segunda, v[segunda]) + " somam mais que " +
                Igual(c->Com, v[c->Com]);
        return RecusaSecao{numero, *medida, secao + " não teria área: " + valor + ".", valor};
    }
    if (c && c->Medida == *medida) valor += " e " + Igual(c->Com, v[c->Com]);
    return RecusaSecao{numero, *medida, secao + " não teria área com " + valor + ".", valor};
}

std::vector<RecusaSecao> RecusasSecoesForma(Programa& ctx) {
    const auto& f = ctx.Forma;
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM Secoes WHERE CodigoPeca = ? ORDER BY NumeroSecao, rowid",
                                           {static_cast<long long>(f.CodigoPecaAtual)});
    // When MedidasPeca holds fewer than three values, 0 is passed in its place.
    const double m02 = f.MedidasPeca.size() > 2 ? f.MedidasPeca[2] : 0;
    std::vector<RecusaSecao> recusas;
    for (; !rs->Eof(); rs->MoveNext()) {
        GeometriaSecaoDados g;
        int numero = 0;
        std::optional<RecusaSecao> recusa;
        try {
            numero = static_cast<int>(CampoPreenchido(*rs, "NumeroSecao").AsInteger());
            // The first empty measure in box order stops the loop, and the row's fields are then
            // never copied.
            for (std::size_t i = 0; i < CamposMedidasSecao.size() && !recusa; ++i)
                if (rs->Field(CamposMedidasSecao[i]).IsNull()) recusa = RecusaSemValor(numero, i);
            if (!recusa) {
                CopiaCamposSecao(*rs, g);
                recusa = RecusaMedidasSecao(g, numero);
            }
        } catch (const std::exception&) {
            // A row whose number or fields cannot be read produces no refusal here.
            continue;
        }
        if (!recusa) continue;
        const auto seguidas = MedidasSeguidasDaSecao(CodigoModelo(f.ModeloAtual), numero, f.TipoSecaoPeca, m02);
        // A Medida of MedidaSemSecaoUnica lies past the field list, so no note about where the
        // measure is set can be added.
        if (recusa->Medida < seguidas.Campos.size() && seguidas.Campos[recusa->Medida]) {
            recusa->Texto += " " + seguidas.Onde;
            // A web, flange or angle the dominant section's type works out is typed in no box: the
            // type that leads to it is named.
            if (recusa->Medida >= 2 && (f.TipoSecaoPeca == 2 || f.TipoSecaoPeca == 3))
                recusa->Texto += " Tipo da Seção Dominante: " + NomesSecao[static_cast<std::size_t>(f.TipoSecaoPeca - 1)] + ".";
        }
        recusas.push_back(std::move(*recusa));
    }
    return recusas;
}

std::optional<RecusaSecao> RecusaSecoesForma(Programa& ctx) {
    auto recusas = RecusasSecoesForma(ctx);
    // The whole list is built even though only its first refusal is returned.
    if (recusas.empty()) return std::nullopt;
    return std::move(recusas.front());
}

} // namespace vendrix
