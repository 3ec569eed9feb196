/*
 * Finds which section and segment rows a form-work lacks of those its model lays, and says that
 * lack in words for three uses. PartesDaPeca and PartesDaForma build a PartesForma from the piece
 * as kept or from the rows as read. FaltasDa compares it with SecoesDoModelo and TrechosDoModelo,
 * and Diz words the result. FaltaDaForma, AvisoFaltaNaForma and PerdaNaForma each call FaltasDa
 * afresh and frame the same lack differently.
 */
#include "data/partes_forma.h"

#include "base/lista_texto.h"
#include "base/numeros.h"
#include "data/grava_forma.h"
#include "data/linhas_calculo.h"
#include "data/medidas_forma.h"
#include "data/modelos_padrao.h"
#include "data/secao_posicao.h"

namespace vendrix {

namespace {

// What a form-work lacks: every section or every segment row (said as such), or some of those its
// model lays. A segment naming a section no model lays is left to the lookup, which names both.
struct Faltas {
    // When a table has no rows for the form-work, only its flag is set and its list stays empty,
    // so the lack is told once as a whole.
    bool SemSecoes = false, SemSegmentos = false;
    std::vector<std::int16_t> Secoes;
    std::vector<TrechoSecoes> Segmentos;
    bool Nenhuma() const { return !SemSecoes && !SemSegmentos && Secoes.empty() && Segmentos.empty(); }
};

Faltas FaltasDa(const PartesForma& p) {
    Faltas f;
    f.SemSecoes = p.Secoes.empty();
    f.SemSegmentos = p.Segmentos.empty();
    const std::string codigo = CodigoModelo(p.Modelo);
    // With no section rows at all, nothing is listed one by one: SemSecoes already says it all.
    if (!f.SemSecoes)
        for (const std::int16_t n : SecoesDoModelo(codigo))
            if (!p.Secoes.count(n)) f.Secoes.push_back(n);
    if (!f.SemSegmentos) {
        std::set<TrechoSecoes> tem;
        // A segment row without section numbers (none) still makes the table non-empty, but it
        // matches no segment of the model, so that segment is reported missing.
        for (const auto& s : p.Segmentos)
            if (s) tem.insert(*s);
        for (const auto& t : TrechosDoModelo(codigo))
            if (!tem.count(t)) f.Segmentos.push_back(t);
    }
    return f;
}

// "a seção 3", "as seções 1 e 3".
std::string TextoSecoes(const std::vector<std::int16_t>& ns) {
    std::vector<std::string> itens;
    for (const auto n : ns) itens.push_back(TextoInteiro(n));
    return (ns.size() == 1 ? "a seção " : "as seções ") + ListaPorExtenso(itens);
}

// "o segmento da seção 2 à 3", "os segmentos da seção 1 e da seção 2".
std::string TextoSegmentos(const std::vector<TrechoSecoes>& ts) {
    std::vector<std::string> itens;
    for (const auto& t : ts)
        itens.push_back("da seção " + TextoInteiro(t.Ini) + (t.Ini == t.Fim ? "" : " à " + TextoInteiro(t.Fim)));
    return (ts.size() == 1 ? "o segmento " : "os segmentos ") + ListaPorExtenso(itens);
}

// The lack said in words: each of sections and segments by `todas` when every row is gone, else by
// what is missing, joined by `junta`.
std::string Diz(const Faltas& f, const char* todasSecoes, const char* todosSegmentos, const char* junta) {
    std::vector<std::string> partes;
    if (f.SemSecoes) partes.push_back(todasSecoes);
    else if (!f.Secoes.empty()) partes.push_back(TextoSecoes(f.Secoes));
    if (f.SemSegmentos) partes.push_back(todosSegmentos);
    else if (!f.Segmentos.empty()) partes.push_back(TextoSegmentos(f.Segmentos));
    // This takes at least one part. Each caller returns early when Nenhuma() is true, and
    // otherwise at least one branch above pushes a part.
    return partes.size() == 2 ? partes[0] + junta + partes[1] : partes.front();
}

// "a fôrma de viga "Viga V2"".
std::string FormaDita(const PartesForma& p) {
    return std::string("a fôrma de ") + (p.Viga ? "viga " : "pilar ") + TextoForma(p.Nome, p.Codigo);
}

} // namespace

std::vector<TrechoSecoes> TrechosDoModelo(const std::string& codigoModelo) {
    // Which sections a segment runs between does not depend on the measures.
    const std::vector<double> medidas(19, 0.0);
    std::vector<TrechoSecoes> trechos;
    for (const auto& s : DispoeSegmentosModelo(codigoModelo, medidas, 0).Segmentos)
        trechos.push_back({static_cast<std::int16_t>(s.SecaoIni), static_cast<std::int16_t>(s.SecaoFim)});
    return trechos;
}

PartesForma PartesDaPeca(const DadosPeca& peca, bool viga) {
    PartesForma p{peca.Nome, peca.Codigo, viga, {}, {}, peca.Modelo};
    for (const auto& [numero, secao] : peca.Secoes) p.Secoes.insert(numero);
    for (const auto& s : peca.Segmentos)
        p.Segmentos.push_back(s.SecoesNulas ? std::nullopt : std::optional<TrechoSecoes>({s.SecaoIni, s.SecaoFim}));
    return p;
}

std::optional<PartesForma> PartesDaForma(const FormaLida& forma, bool viga) {
    // No Elementos row was read, so there is no form-work to check.
    if (!forma.Elemento) return std::nullopt;
    PartesForma p{forma.Nome(), forma.Codigo, viga, {}, {}, forma.Modelo()};
    for (const auto& s : forma.Secoes)
        if (const auto& n = s.Campo("NumeroSecao"); n.Tipo == Conteudo::Numero) p.Secoes.insert(ParaInteiro16(n.Numero));
    for (const auto& s : forma.Segmentos) {
        const auto &ini = s.Campo("SecaoIni"), &fim = s.Campo("SecaoFim");
        if (ini.Tipo != Conteudo::Numero || fim.Tipo != Conteudo::Numero) p.Segmentos.emplace_back();
        else p.Segmentos.push_back(TrechoSecoes{ParaInteiro16(ini.Numero), ParaInteiro16(fim.Numero)});
    }
    return p;
}

std::optional<FaltaNaForma> FaltaDaForma(const PartesForma& p) {
    const Faltas f = FaltasDa(p);
    if (f.Nenhuma()) return std::nullopt;
    // When both tables are empty, the lack is one joined phrase instead of two phrases linked by "
    // nem ".
    const std::string falta = f.SemSecoes && f.SemSegmentos
                                  ? "seções nem segmentos cadastrados"
                                  : Diz(f, "seções cadastradas", "segmentos cadastrados", " nem ");
    // The screen named in the remedy follows the piece type: beams go to Fôrmas Vigas, columns to
    // Fôrmas de Pilares.
    const char* tela = p.Viga ? "Fôrmas Vigas" : "Fôrmas de Pilares";
    return FaltaNaForma{FormaDita(p) + " não tem " + falta,
                        "cadastre " + Diz(f, "as seções", "os segmentos", " e ") + " dela em " + tela +
                            " ou escolha " + (p.Viga ? "outra viga" : "outro pilar") + " para o pórtico"};
}

std::string AvisoFaltaNaForma(const PartesForma& p) {
    const Faltas f = FaltasDa(p);
    if (f.Nenhuma()) return {};
    return "A fôrma " + TextoForma(p.Nome, p.Codigo) + " está sem " + Diz(f, "as suas seções", "os seus segmentos", " e ") +
           " no banco de dados. Para dar a ela " + Diz(f, "as seções", "os segmentos", " e ") +
           " do seu modelo, clique em Alterar e depois em Gravar; ou exclua-a, se nenhum cálculo a usa.";
}

std::string PerdaNaForma(const PartesForma& p, bool secoes, bool segmentos) {
    Faltas f = FaltasDa(p);
    // Only the tables the loss touched are told. For example, with secoes false, a section lack is
    // dropped and only missing segments are named.
    if (!secoes) {
        f.SemSecoes = false;
        f.Secoes.clear();
    }
    if (!segmentos) {
        f.SemSegmentos = false;
        f.Segmentos.clear();
    }
    // A lack only in the table not lost leaves nothing to say, so the result is empty.
    if (f.Nenhuma()) return {};
    return FormaDita(p) + " ficou sem " + Diz(f, "as suas seções", "os seus segmentos", " e ");
}

} // namespace vendrix
