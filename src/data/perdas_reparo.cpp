#include "data/perdas_reparo.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/lista_texto.h"
#include "base/numeros.h"
#include "data/banco_dados.h"
#include "data/cargas_derivadas.h"
#include "data/linhas_calculo.h"
#include "data/partes_forma.h"
#include "data/reparo_partida.h"
#include "data/secao_posicao.h"
#include "dbengine/recordset.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace vendrix {

namespace {

using Curta = db::Database::ShortTable;

// The items of a list said before the rest is counted, and the letters of a name in it: the box stays
// within a screen.
constexpr std::size_t Poucos = 3;
constexpr int LetrasNome = 40;

std::string Inteiro(std::int64_t n) { return TextoInteiro(static_cast<double>(n)); }

// A table's rows as the user calls them.
struct Nomes {
    std::string singular, plural;
    bool feminino;
};

Nomes NomesDa(const std::string& tabela) {
    static const std::map<std::string, Nomes> nomes = {
        {"Calculos", {"cálculo", "cálculos", false}}, {"Elementos", {"fôrma", "fôrmas", true}},
        {"Secoes", {"seção", "seções", true}},        {"Segmentos", {"segmento", "segmentos", false}},
        {"Ferragem", {"bitola", "bitolas", true}},    {"Padrao", {"valor padrão", "valores padrão", false}}};
    const auto n = nomes.find(tabela);
    return n != nomes.end() ? n->second : Nomes{tabela, tabela, true};
}

// "o cálculo", "as fôrmas".
std::string ComArtigo(const Nomes& n, bool um) {
    return std::string(n.feminino ? (um ? "a " : "as ") : (um ? "o " : "os ")) + (um ? n.singular : n.plural);
}

// What is left for the kept original to show of a list cut short.
std::string EMais(std::size_t n, const std::string& original) {
    return " e mais " + Inteiro(static_cast<std::int64_t>(n)) + " (veja o original " + original + ")";
}

// The first items of a list of `total`: all of them when few, else a few and the rest counted.
std::string ListaCurta(const std::vector<std::string>& itens, std::size_t total, const std::string& original) {
    if (total <= Poucos && itens.size() == total) return ListaPorExtenso(itens);
    const auto n = std::min(itens.size(), Poucos);
    return Lista({itens.begin(), itens.begin() + static_cast<std::ptrdiff_t>(n)}) + EMais(total - n, original);
}

// Codes in runs ("3, 7 e 129 a 144"); past a few runs, the codes left counted.
std::string Codigos(const std::vector<std::int64_t>& ids, const std::string& original) {
    std::vector<std::pair<std::int64_t, std::int64_t>> faixas;
    for (const auto id : ids) {
        if (!faixas.empty() && id == faixas.back().second + 1) faixas.back().second = id;
        else if (faixas.empty() || id > faixas.back().second) faixas.emplace_back(id, id);
    }
    std::vector<std::string> itens;
    std::size_t resto = 0;
    const auto diz = [&](std::int64_t de, std::int64_t ate) {
        if (itens.size() >= Poucos) resto += static_cast<std::size_t>(ate - de + 1);
        else itens.push_back(de == ate ? Inteiro(de) : Inteiro(de) + " a " + Inteiro(ate));
    };
    for (const auto [de, ate] : faixas) {
        // Two codes in a row are said as two: "5 e 6".
        if (ate == de + 1) diz(de, de), diz(ate, ate);
        else diz(de, ate);
    }
    return resto ? Lista(itens) + EMais(resto, original) : ListaPorExtenso(itens);
}

// "o cálculo 7", "os cálculos 129 a 144".
std::string OsCodigos(const Nomes& n, const std::vector<std::int64_t>& ids, const std::string& original) {
    return ComArtigo(n, ids.size() == 1) + " " + Codigos(ids, original);
}

// A text of the user's in quotes, cut short past `tamanho` letters.
std::string Aspas(const std::string& texto, int tamanho) {
    std::size_t fim = 0;
    for (int letras = 0; fim < texto.size() && letras < tamanho; ++letras) {
        ++fim; // past the letter's first byte and the bytes that continue it
        while (fim < texto.size() && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) ++fim;
    }
    return "\"" + texto.substr(0, fim) + (fim < texto.size() ? "…" : "") + "\"";
}

// A calculation or a form-work by the columns its index keys it by, as the index holds them
// (CalculosPorNome: Nome, Obra; ElementosPorNome: TipoPeca, NomePeca): ""galpão" (obra "Sul")",
// "viga "Viga V2""; empty for a key not read whole.
std::string NomePelaChave(const std::string& tabela, std::int64_t id, const std::vector<std::string>& chave) {
    if (chave.size() != 2) return {};
    if (tabela == "Calculos")
        return Aspas(chave[0], LetrasNome) + (chave[1].empty() ? "" : " (obra " + Aspas(chave[1], LetrasNome) + ")");
    const std::string tipo = chave[0] == "1" ? "viga " : chave[0] == "0" ? "pilar " : "";
    const std::string nome = chave[1].empty() ? "" : Aspas(chave[1], LetrasNome);
    return tipo + (nome.empty() ? TextoForma("", static_cast<std::int32_t>(id)) : nome);
}

// What the words read: the report, and the rebuilt database where it can be read.
struct Leitura {
    db::Database* banco;
    std::string original; // the kept original's file name
    bool secoes, segmentos; // the report names Secoes, Segmentos
    std::optional<std::vector<PartesForma>> formas{};
    bool formasDitas = false;

    const std::vector<PartesForma>& Formas() {
        if (formas) return *formas;
        std::vector<std::pair<std::int32_t, bool>> codigos;
        for (auto rs = banco->OpenSnapshot("SELECT CodigoPeca, TipoPeca FROM Elementos ORDER BY CodigoPeca"); !rs->Eof();
             rs->MoveNext())
            codigos.emplace_back(static_cast<std::int32_t>(rs->Long("CodigoPeca")), rs->Long("TipoPeca") == 1);
        formas.emplace();
        for (const auto& [codigo, viga] : codigos)
            if (auto p = PartesDaForma(LeForma(*banco, codigo), viga)) formas->push_back(std::move(*p));
        return *formas;
    }
};

// "faltam os cálculos 129 a 144: "cliente 128" (obra "Sul"), ...": the codes the table's own index
// held that found no row, with the names the index still holds.
std::string Faltam(const Curta& t, const Leitura& l) {
    std::vector<std::int64_t> ids;
    std::vector<std::string> nomes;
    for (const auto& e : t.missing) {
        ids.push_back(e.id);
        if (auto nome = NomePelaChave(t.name, e.id, e.key); !nome.empty()) nomes.push_back(std::move(nome));
    }
    return (ids.size() == 1 ? "falta " : "faltam ") + OsCodigos(NomesDa(t.name), ids, l.original) +
           (nomes.empty() ? "" : ": " + ListaCurta(nomes, nomes.size(), l.original));
}

// The calculations or form-works of `ids` named as the rebuilt database holds them.
std::vector<std::string> NomesNaCopia(const Leitura& l, const std::string& tabela, const std::vector<std::int64_t>& ids) {
    std::vector<std::string> nomes;
    if (!l.banco || (tabela != "Calculos" && tabela != "Elementos")) return nomes;
    const bool calculo = tabela == "Calculos";
    const std::string sql = calculo ? "SELECT Nome AS a, Obra AS b FROM Calculos WHERE CodigoCalculo = ?"
                                    : "SELECT TipoPeca AS a, NomePeca AS b FROM Elementos WHERE CodigoPeca = ?";
    for (std::size_t k = 0; k < ids.size() && k < Poucos; ++k) {
        auto rs = l.banco->OpenSnapshot(sql, {static_cast<long long>(ids[k])});
        if (rs->Eof()) continue;
        const auto a = rs->Field("a");
        nomes.push_back(NomePelaChave(tabela, ids[k], {calculo || a.IsNull() ? a.AsText() : Inteiro(a.AsInteger()),
                                                       rs->Field("b").AsText()}));
    }
    return nomes;
}

// "de viga "Viga V2"": a form-work by its code, as the rebuilt database holds it.
std::string DeForma(Leitura& l, std::int32_t codigo) {
    for (const auto& p : l.Formas())
        if (p.Codigo == codigo) return std::string("de ") + (p.Viga ? "viga " : "pilar ") + TextoForma(p.Nome, p.Codigo);
    return TextoForma("", codigo);
}

// Of the rows of Secoes or Segmentos of `ids`, the form-works they belong to.
std::vector<std::string> FormasDasLinhas(Leitura& l, const std::string& tabela, const std::vector<std::int64_t>& ids) {
    std::set<std::int32_t> codigos;
    for (const auto id : ids) {
        auto rs = l.banco->OpenSnapshot("SELECT CodigoPeca FROM [" + tabela + "] WHERE rowid = ?", {static_cast<long long>(id)});
        if (!rs->Eof() && !rs->Field("CodigoPeca").IsNull()) codigos.insert(static_cast<std::int32_t>(rs->Long("CodigoPeca")));
    }
    std::vector<std::string> formas;
    for (const auto c : codigos) formas.push_back(DeForma(l, c));
    return formas;
}

// "12,5 mm": a gauge by its diameter.
std::vector<std::string> Diametros(const std::vector<double>& bitolas) {
    std::vector<std::string> itens;
    for (const double b : bitolas) itens.push_back(TextoNumero(b) + " mm");
    return itens;
}

std::vector<double> BitolasDasLinhas(const Leitura& l, const std::vector<std::int64_t>& ids) {
    std::vector<double> bitolas;
    for (const auto id : ids) {
        auto rs = l.banco->OpenSnapshot("SELECT Bitola FROM Ferragem WHERE rowid = ?", {static_cast<long long>(id)});
        if (!rs->Eof() && !rs->Field("Bitola").IsNull()) bitolas.push_back(rs->Double("Bitola"));
    }
    return bitolas;
}

// "o original guarda dados dos cálculos 3 e 9 que não voltaram: ...": rows the copy holds another
// version of which stayed in the original only.
std::string Diferentes(const Curta& t, Leitura& l) {
    const std::string de = "o original guarda dados d";
    const std::string voltaram = " que não voltaram";
    if (t.name == "Padrao") return de + "os valores padrão de um novo cálculo" + voltaram;
    if (l.banco && (t.name == "Secoes" || t.name == "Segmentos")) {
        const auto formas = FormasDasLinhas(l, t.name, t.differing);
        if (!formas.empty())
            return de + "e " + NomesDa(t.name).plural + (formas.size() == 1 ? " da fôrma " : " das fôrmas ") +
                   ListaCurta(formas, formas.size(), l.original) + voltaram;
    }
    if (l.banco && t.name == "Ferragem") {
        const auto bitolas = Diametros(BitolasDasLinhas(l, t.differing));
        if (!bitolas.empty())
            return de + (bitolas.size() == 1 ? "a bitola de " : "as bitolas de ") +
                   ListaCurta(bitolas, bitolas.size(), l.original) + voltaram;
    }
    const auto nomes = NomesNaCopia(l, t.name, t.differing);
    const std::size_t total = t.differing.size() <= Poucos ? nomes.size() : t.differing.size();
    return de + OsCodigos(NomesDa(t.name), t.differing, l.original) + voltaram +
           (nomes.empty() ? "" : ": " + ListaCurta(nomes, total, l.original));
}

// The gauges the stored calculations use that the catalogue no longer holds, by diameter.
std::vector<double> BitolasUsadasQueFaltam(db::Database& banco) {
    std::vector<double> catalogo;
    for (auto rs = banco.OpenSnapshot("SELECT Bitola FROM Ferragem WHERE Bitola IS NOT NULL"); !rs->Eof(); rs->MoveNext())
        catalogo.push_back(rs->Double("Bitola"));
    std::set<double> usadas;
    for (const char* campo : {"Ferro1", "Ferro2", "Estribo", "TiranteBitola"})
        for (auto rs = banco.OpenSnapshot(std::string("SELECT DISTINCT ") + campo + " AS b FROM Calculos WHERE " + campo +
                                          " IS NOT NULL AND " + campo + " <> 0");
             !rs->Eof(); rs->MoveNext())
            usadas.insert(rs->Double("b"));
    std::vector<double> faltam;
    for (const double u : usadas)
        if (std::none_of(catalogo.begin(), catalogo.end(), [u](double b) { return std::abs(b - u) <= FolgaBitola(u); }))
            faltam.push_back(u);
    return faltam;
}

// What the program's own data shows missing of the table: the form-works left without sections or
// segments their models lay (said once for both tables), Padrao's row, the gauges in use. Whether
// that evidence vouches for the rest of the table.
bool PeloPrograma(const Curta& t, Leitura& l, std::vector<std::string>& itens) {
    if (t.name == "Padrao") {
        if (!t.rows && !l.banco) return false;
        if ((t.rows ? *t.rows : static_cast<std::uint64_t>(l.banco->Count("Padrao"))) == 0)
            itens.push_back(TextoPadraoPerdido);
        return true;
    }
    if (!l.banco) return false;
    if (t.name == "Ferragem") {
        const auto faltam = BitolasUsadasQueFaltam(*l.banco);
        if (!faltam.empty())
            itens.push_back((faltam.size() == 1 ? "falta a bitola de " : "faltam as bitolas de ") +
                            ListaCurta(Diametros(faltam), faltam.size(), l.original) + ", que cálculos guardados usam");
        // Gauges no calculation uses may be missing too: no one can tell.
        return false;
    }
    if (t.name != "Secoes" && t.name != "Segmentos") return false;
    if (std::exchange(l.formasDitas, true)) return true;
    std::vector<std::string> perdas;
    for (const auto& p : l.Formas())
        if (auto perda = PerdaNaForma(p, l.secoes, l.segmentos); !perda.empty()) perdas.push_back(std::move(perda));
    const std::size_t ditas = std::min(perdas.size(), Poucos);
    itens.insert(itens.end(), perdas.begin(), perdas.begin() + static_cast<std::ptrdiff_t>(ditas));
    if (ditas < perdas.size())
        itens.push_back("e mais " + Inteiro(static_cast<std::int64_t>(perdas.size() - ditas)) +
                        " fôrmas ficaram sem seções ou segmentos do seu modelo (veja o original " + l.original + ")");
    return true;
}

// Where nothing else tells: the rows the copy holds, of the rows the index counted or of a count
// no one knows.
std::optional<std::string> Contagem(const Curta& t) {
    const std::string tabela = "a tabela de " + NomesDa(t.name).plural;
    if (!t.rows) return "faltam linhas na " + tabela + " (não se sabe quantas havia)";
    const auto linhas = [](std::uint64_t n) { return Inteiro(static_cast<std::int64_t>(n)) + (n == 1 ? " linha" : " linhas"); };
    if (!t.had) return tabela + " ficou com " + linhas(*t.rows) + " (não se sabe quantas havia)";
    if (*t.rows >= *t.had) return std::nullopt;
    return tabela + " ficou com " + Inteiro(static_cast<std::int64_t>(*t.rows)) + " de " + linhas(*t.had);
}

} // namespace

std::vector<std::string> PerdasDoReparo(const db::Database::RepairReport& r, db::Database* refeito) {
    const auto nomeadas = r.IncompleteNames();
    auto nomeada = [&](const char* t) { return std::find(nomeadas.begin(), nomeadas.end(), t) != nomeadas.end(); };
    Leitura l{refeito, std::filesystem::path(r.keptOriginal).filename().string(), nomeada("Secoes"), nomeada("Segmentos")};
    std::vector<std::string> itens;
    for (const auto& t : r.incompleteTables) {
        const std::size_t antes = itens.size();
        bool garante = false;
        if (!t.missing.empty()) itens.push_back(Faltam(t, l));
        else garante = PeloPrograma(t, l, itens);
        if (!t.differing.empty()) itens.push_back(Diferentes(t, l));
        if (itens.size() > antes || garante || !t.missing.empty()) continue;
        if (auto c = Contagem(t)) itens.push_back(*c);
    }
    return itens;
}

std::string TextoPerdas(const std::vector<std::string>& perdas) {
    if (perdas.empty()) return {};
    std::string texto = "\rNão foi possível recuperar todos os dados:";
    for (std::size_t k = 0; k < perdas.size(); ++k) texto += "\r- " + perdas[k] + (k + 1 < perdas.size() ? ";" : ".");
    return texto + "\rConfira esses dados antes de continuar.";
}

std::vector<std::string> PerdasDoArquivo(const db::Database::RepairReport& r, const std::string& arquivo) {
    if (r.incompleteTables.empty()) return {};
    try {
        auto banco = db::Database::Open(arquivo);
        return PerdasDoReparo(r, banco.get());
    } catch (const ErroExecucao& e) {
        // A rebuilt file another program holds, replaced, removed or damaged since is met again by
        // the start-up's own check, and the report alone tells; the disk's refusal is the disk's
        // error, and anything else is no state of the file's: both go on as they are.
        const bool doArquivo = EhAcaoDeOutroPrograma(e) || e.Numero == NumeroErro::ArquivoDanificado ||
                               e.Numero == NumeroErro::ArquivoNaoEncontrado;
        if (EhErroDisco(e.Numero) || !doArquivo) throw;
        return PerdasDoReparo(r, nullptr);
    }
}

} // namespace vendrix
