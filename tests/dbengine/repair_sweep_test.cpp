// A seeded sweep of damage over the databases the tests build: bytes and pages changed, each file
// repaired in a child process under limits of memory and processor time. No crash, no run past the
// limits, no exception let out; each outcome a repair that keeps the damaged file byte for byte as
// its original, whose table untouched by the damage holds every row, or a refusal with the folder
// as it was. Damage that moves whole pages or pointers and leaves every record's bytes as they were
// is judged against a reading of the file's format alone: every record whole in the damaged file
// comes back once, with its id, no row is not a record of the file, and a table short is named.
// The sweep runs in shards, each a test of its own, so that a run of the suite spreads them; every
// shard draws the same damage at every run.
#include "dbengine/database.h"
#include "dbengine/paginas_hostis.h"
#include "dbengine/processo_limitado.h"
#include "dbengine/recordset.h"
#include "support/arquivos_pasta.h"
#include "support/outro_programa_sql.h"
#include "support/pasta_teste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace vendrix;
using namespace vendrix::db;

namespace {

const char* const kCriaT = "CREATE TABLE T (id INTEGER PRIMARY KEY, a INTEGER, b TEXT)";
const char* const kCriaU = "CREATE TABLE U (x INTEGER, y TEXT)";
const Database::RepairSchema kEsquema{{{"T", kCriaT}, {"U", kCriaU}}, {}};
// The same tables with an index each and T's ids counted by the engine (sqlite_sequence): the bases
// of the shards of short damage.
const Database::RepairSchema kEsquemaComIndices{
    {{"T", "CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT, a INTEGER, b TEXT)"}, {"U", kCriaU}},
    {"CREATE INDEX TPorA ON T (a)", "CREATE INDEX UPorY ON U (y)"}};

constexpr int kFatias = 8;
constexpr int kFatiasCurtas = 4; // after the first kFatias: the shards of short damage
#ifdef VENDRIX_TESTE_SANITIZADO
constexpr int kMutacoesCurtasPorFatia = 30;
#else
constexpr int kMutacoesCurtasPorFatia = 150;
#endif
#ifdef VENDRIX_TESTE_SANITIZADO
constexpr int kMutacoesPorFatia = 60;
#else
constexpr int kMutacoesPorFatia = 400;
#endif

using Linhas = std::map<std::int64_t, std::string>;

// A database the sweep damages: its bytes, the rows of T as they read, the rows of each table by id,
// and the pages of T's tree and chains (with the schema's page).
struct Base {
    const Database::RepairSchema* esquema = &kEsquema;
    std::string bytes, linhasT;
    std::map<std::string, Linhas> porId;
    std::set<std::size_t> paginasT;
    std::map<std::string, std::uint32_t> raizes; // of every table and index, by name
};

// Every row of T or U by its id, as text.
Linhas LinhasPorId(Database& d, const std::string& tabela) {
    Linhas linhas;
    const std::string colunas = tabela == "T" ? "ifnull(a, '-') || '|' || b" : "x || '|' || y";
    for (auto rs = d.OpenSnapshot("SELECT rowid AS i, " + colunas + " AS r FROM " + tabela); !rs->Eof(); rs->MoveNext())
        linhas[rs->Long("i")] = rs->Text("r");
    return linhas;
}

std::string LinhasDeT(const std::string& arquivo) {
    return Database::Open(arquivo)
        ->OpenSnapshot("SELECT group_concat(id || '|' || ifnull(a, '-') || '|' || b, char(10)) AS r FROM "
                       "(SELECT * FROM T ORDER BY id)")
        ->Text("r");
}

// The pages of the tree whose root is `raiz`, and of its records' chains, numbered from 1.
std::set<std::size_t> PaginasDaArvore(const std::string& b, std::size_t raiz) {
    const std::size_t tamanho = teste::TamanhoPagina(b);
    std::set<std::size_t> paginas{1};
    std::vector<std::size_t> pendentes{raiz};
    const auto folhas = teste::CelulasDasFolhas(b);
    while (!pendentes.empty()) {
        const std::size_t p = pendentes.back();
        pendentes.pop_back();
        if (!paginas.insert(p).second) continue;
        const std::size_t inicio = (p - 1) * tamanho;
        if (b[inicio] == 0x05) {
            pendentes.push_back(teste::Numero(b, inicio + 8, 4));
            for (std::uint32_t k = 0, n = teste::Numero(b, inicio + 3, 2); k < n; ++k)
                pendentes.push_back(teste::Numero(b, inicio + teste::Numero(b, inicio + 12 + 2 * k, 2), 4));
            continue;
        }
        for (const auto& c : folhas) {
            if (c.ponteiro / tamanho + 1 != p) continue;
            for (std::uint32_t o = c.primeira; o != 0 && paginas.insert(o).second;)
                o = teste::Numero(b, (o - 1) * tamanho, 4);
        }
    }
    return paginas;
}

Base CriaBase(const std::string& arquivo, const char* codificacao, int pagina, bool cortada,
               const Database::RepairSchema& esquema = kEsquema) {
    {
        auto d = Database::Create(arquivo);
        d->Execute(std::string("PRAGMA encoding = '") + codificacao + "'");
        d->Execute("PRAGMA page_size = " + std::to_string(pagina));
        for (const auto& t : esquema.tables) d->Execute(t.create);
        for (const auto& i : esquema.indexes) d->Execute(i);
        d->BeginTransaction();
        for (int i = 1; i <= 120; ++i) {
            const std::string b = i % 25 == 3 ? std::string(3000 + 40 * i, static_cast<char>('a' + i % 20)) : "linha ç " + std::to_string(i);
            d->Execute("INSERT INTO T VALUES (?, ?, ?)", {Value(i), i % 4 ? Value(i * 7) : Value(), Value(b)});
            d->Execute("INSERT INTO U VALUES (?, ?)", {Value(i), Value(std::string(static_cast<std::size_t>(i % 30), 'u'))});
        }
        d->Commit();
    }
    Base base;
    base.esquema = &esquema;
    base.linhasT = LinhasDeT(arquivo);
    {
        const auto d = Database::Open(arquivo);
        for (const char* t : {"T", "U"}) base.porId[t] = LinhasPorId(*d, t);
        for (auto rs = d->OpenSnapshot("SELECT name, rootpage FROM sqlite_master WHERE rootpage > 0"); !rs->Eof(); rs->MoveNext())
            base.raizes[rs->Text("name")] = static_cast<std::uint32_t>(rs->Long("rootpage"));
    }
    const auto raiz = base.raizes.at("T");
    if (cortada) teste::ReescreveEsquema(arquivo, "T", "CREATE TABLE T (id INTEGER");
    base.bytes = teste::ConteudoArquivo(arquivo);
    base.paginasT = PaginasDaArvore(base.bytes, static_cast<std::size_t>(raiz));
    return base;
}

// What a damage did: the pages it touched, what it was, and whether every record's bytes stayed as
// they were (it moved whole pages or pointers), so that the records whole in the damaged file judge it.
struct Dano {
    std::set<std::size_t> tocadas;
    std::string tipo;
    bool porRegistros = false;
};

using Sorteio = std::function<std::size_t(std::size_t)>;

// The pages of the file but the first (the schema's) whose type byte is one of `tipos`, numbered from 1.
std::vector<std::size_t> PaginasDeTipo(const std::string& b, std::initializer_list<char> tipos) {
    const std::size_t tamanho = teste::TamanhoPagina(b);
    std::vector<std::size_t> paginas;
    for (std::size_t p = 2; p * tamanho <= b.size(); ++p)
        if (std::find(tipos.begin(), tipos.end(), b[(p - 1) * tamanho]) != tipos.end()) paginas.push_back(p);
    return paginas;
}

// A child pointer of an interior page of a table tree set one below or above, at a page at random,
// or at a leaf at random (another table's, or a page of its own tree twice).
void MoveFilho(std::string& b, const Sorteio& ate, Dano& dano) {
    const std::size_t tamanho = teste::TamanhoPagina(b);
    const auto interiores = PaginasDeTipo(b, {0x05});
    const auto folhas = PaginasDeTipo(b, {0x0D});
    dano.tipo = "no child pointer to move";
    if (interiores.empty() || folhas.empty()) return;
    const std::size_t inicio = (interiores[ate(interiores.size())] - 1) * tamanho;
    const std::uint32_t n = teste::Numero(b, inicio + 3, 2), k = static_cast<std::uint32_t>(ate(n + 1));
    const std::size_t onde = k == n ? inicio + 8 : inicio + teste::Numero(b, inicio + 12 + 2 * k, 2);
    if (onde + 4 > b.size() || onde + 4 > inicio + tamanho) return;
    const std::uint32_t antes = teste::Numero(b, onde, 4), paginas = static_cast<std::uint32_t>(b.size() / tamanho);
    switch (ate(3)) {
    case 0: teste::PoeNumero(b, onde, 4, ate(2) ? antes + 1 : antes - 1); dano.tipo = "a child pointer off by one"; break;
    case 1: teste::PoeNumero(b, onde, 4, static_cast<std::uint32_t>(2 + ate(paginas - 1))); dano.tipo = "a child pointer at a page"; break;
    default: teste::PoeNumero(b, onde, 4, static_cast<std::uint32_t>(folhas[ate(folhas.size())])); dano.tipo = "a child pointer at a leaf";
    }
    dano.tocadas.insert(onde / tamanho + 1);
}

// A cell pointer of a page of a table tree set at another cell of the page, exchanged with another,
// or moved a few bytes.
void MoveCelula(std::string& b, const Sorteio& ate, Dano& dano) {
    const std::size_t tamanho = teste::TamanhoPagina(b);
    const auto paginas = PaginasDeTipo(b, {0x05, 0x0D});
    dano.tipo = "no cell pointer to move";
    if (paginas.empty()) return;
    const std::size_t inicio = (paginas[ate(paginas.size())] - 1) * tamanho;
    const std::size_t ponteiros = inicio + (b[inicio] == 0x05 ? 12 : 8);
    const std::uint32_t n = teste::Numero(b, inicio + 3, 2);
    if (n == 0 || ponteiros + 2 * std::size_t{n} > inicio + tamanho) return;
    const std::size_t k = ate(n), outro = ate(n);
    const std::uint32_t antes = teste::Numero(b, ponteiros + 2 * k, 2), dele = teste::Numero(b, ponteiros + 2 * outro, 2);
    switch (ate(3)) {
    case 0: teste::PoeNumero(b, ponteiros + 2 * k, 2, dele); dano.tipo = "a cell pointer at another cell"; break;
    case 1:
        teste::PoeNumero(b, ponteiros + 2 * k, 2, dele);
        teste::PoeNumero(b, ponteiros + 2 * outro, 2, antes);
        dano.tipo = "two cell pointers exchanged";
        break;
    default: {
        const auto passo = static_cast<std::uint32_t>(1 + ate(16));
        teste::PoeNumero(b, ponteiros + 2 * k, 2, ate(2) ? antes + passo : antes - passo);
        dano.tipo = "a cell pointer moved a few bytes";
    }
    }
    dano.tocadas.insert(inicio / tamanho + 1);
}

// Damage drawn from `sorteio` over the file's bytes: bytes set at random, a page number written at
// random, a page zeroed, laid over another or exchanged with it, a run of 0xFF, a child pointer or a
// cell pointer moved.
Dano Danifica(std::string& b, std::mt19937& sorteio) {
    const std::size_t tamanho = teste::TamanhoPagina(b), paginas = b.size() / tamanho;
    const Sorteio ate = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(sorteio); };
    Dano dano;
    const auto toca = [&](std::size_t onde, std::size_t quantos) {
        for (std::size_t i = onde; i < onde + quantos && i < b.size(); ++i) dano.tocadas.insert(i / tamanho + 1);
    };
    switch (ate(8)) {
    case 0: // a few bytes
        dano.tipo = "bytes set";
        for (std::size_t n = 1 + ate(4); n-- > 0;) {
            const std::size_t onde = 100 + ate(b.size() - 100);
            b[onde] = static_cast<char>(ate(256));
            toca(onde, 1);
        }
        break;
    case 1: { // a page number
        dano.tipo = "a page number written";
        const std::size_t onde = 100 + ate(b.size() - 104);
        teste::PoeNumero(b, onde, 4, static_cast<std::uint32_t>(ate(2) ? 1 + ate(paginas + 2) : sorteio()));
        toca(onde, 4);
        break;
    }
    case 2: { // a page zeroed
        dano.tipo = "a page zeroed";
        const std::size_t p = 1 + ate(paginas - 1);
        b.replace(p * tamanho, tamanho, tamanho, '\0');
        toca(p * tamanho, tamanho);
        break;
    }
    case 3: { // a page over another
        dano.tipo = "a page copied over another";
        dano.porRegistros = true;
        const std::size_t de = 1 + ate(paginas - 1), para = 1 + ate(paginas - 1);
        b.replace(para * tamanho, tamanho, b.substr(de * tamanho, tamanho));
        toca(para * tamanho, tamanho);
        break;
    }
    case 4: { // a varint of nine bytes
        dano.tipo = "nine 0xFF";
        const std::size_t onde = 100 + ate(b.size() - 109);
        b.replace(onde, 9, 9, '\xFF');
        toca(onde, 9);
        break;
    }
    case 5: { // two pages exchanged
        dano.tipo = "two pages exchanged";
        dano.porRegistros = true;
        const std::size_t um = 1 + ate(paginas - 1), outro = 1 + ate(paginas - 1);
        const std::string pagina = b.substr(um * tamanho, tamanho);
        b.replace(um * tamanho, tamanho, b.substr(outro * tamanho, tamanho));
        b.replace(outro * tamanho, tamanho, pagina);
        toca(um * tamanho, tamanho);
        toca(outro * tamanho, tamanho);
        break;
    }
    case 6: dano.porRegistros = true; MoveFilho(b, ate, dano); break;
    default: dano.porRegistros = true; MoveCelula(b, ate, dano);
    }
    return dano;
}

// Short damage over a base with indexes and sqlite_sequence: one to four bytes of 0xFF, or a bit
// flipped, over the first byte of a cell's length; bytes set at random on a leaf; a leaf's cell
// count raised; the file cut inside a page; a table's root exchanged with an index's or
// sqlite_sequence's, or a table leaf with an index page.
Dano DanificaCurto(std::string& b, std::mt19937& sorteio, const Base& base) {
    const std::size_t tamanho = teste::TamanhoPagina(b);
    const Sorteio ate = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(sorteio); };
    Dano dano;
    dano.porRegistros = true;
    const auto folhas = PaginasDeTipo(b, {0x0D});
    const std::size_t folha = (folhas[ate(folhas.size())] - 1) * tamanho;
    const std::uint32_t n = teste::Numero(b, folha + 3, 2);
    const std::size_t celula = n ? folha + teste::Numero(b, folha + 8 + 2 * ate(n), 2) : folha + tamanho - 1;
    const auto troca = [&](std::size_t um, std::size_t outro) {
        const std::string pagina = b.substr((um - 1) * tamanho, tamanho);
        b.replace((um - 1) * tamanho, tamanho, b.substr((outro - 1) * tamanho, tamanho));
        b.replace((outro - 1) * tamanho, tamanho, pagina);
        dano.tocadas.insert({um, outro});
    };
    dano.tocadas.insert(folha / tamanho + 1);
    switch (ate(7)) {
    case 0: {
        const std::size_t quantos = 1 + ate(4);
        b.replace(celula, std::min(quantos, b.size() - celula), std::min(quantos, b.size() - celula), '\xFF');
        dano.tipo = std::to_string(quantos) + " bytes of 0xFF over a cell's length";
        break;
    }
    case 1: b[celula] = static_cast<char>(b[celula] ^ (1 << ate(8))); dano.tipo = "a bit flipped in a cell's length"; break;
    case 2:
        for (std::size_t k = 1 + ate(8); k-- > 0;) b[folha + ate(tamanho)] = static_cast<char>(ate(256));
        dano.tipo = "bytes set on a leaf";
        break;
    case 3: teste::PoeNumero(b, folha + 3, 2, n + static_cast<std::uint32_t>(1 + ate(40))); dano.tipo = "a leaf's cell count raised"; break;
    case 4: {
        const std::size_t corte = tamanho + 1 + ate(b.size() - tamanho - 1);
        for (std::size_t p = corte / tamanho + 1; p <= b.size() / tamanho; ++p) dano.tocadas.insert(p);
        b.resize(corte);
        dano.tipo = "the file cut inside a page";
        break;
    }
    case 5: {
        const char* outras[] = {"TPorA", "UPorY", "sqlite_sequence"};
        const char* outra = outras[ate(3)];
        troca(base.raizes.at(ate(2) ? "T" : "U"), base.raizes.at(outra));
        dano.tipo = std::string("a table's root exchanged with ") + outra + "'s";
        break;
    }
    default: {
        const auto indices = PaginasDeTipo(b, {0x0A, 0x02});
        troca(folha / tamanho + 1, indices[ate(indices.size())]);
        dano.tipo = "a table leaf exchanged with an index page";
    }
    }
    return dano;
}

// The first few of `ids`, for the words of a failure.
std::string Alguns(const std::set<std::int64_t>& ids) {
    std::string texto;
    int n = 0;
    for (auto it = ids.begin(); it != ids.end() && n < 8; ++it, ++n) texto += (n ? " " : "") + std::to_string(*it);
    return texto + (ids.size() > 8 ? " ..." : "");
}

// Text stored in UTF-16 (big-endian or not), as UTF-8.
std::string Utf8(const std::string& utf16, bool grande) {
    std::string texto;
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        const auto unidade = [&](std::size_t j) {
            const auto a = static_cast<unsigned char>(utf16[j]), b = static_cast<unsigned char>(utf16[j + 1]);
            return grande ? std::uint32_t{a} << 8 | b : std::uint32_t{b} << 8 | a;
        };
        // A surrogate, paired or not, takes the next unit with it, as the engine reads it.
        std::uint32_t c = unidade(i);
        if (c >= 0xD800 && c < 0xE000 && i + 3 < utf16.size()) {
            const std::uint32_t c2 = unidade(i += 2);
            c = (c2 & 0x03FF) + ((c & 0x003F) << 10) + (((c & 0x03C0) + 0x0040) << 10);
        }
        if (c < 0x80) texto += static_cast<char>(c);
        else if (c < 0x800) texto += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            texto += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        else
            texto += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                      static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return texto;
}

// Each field of a whole record as its row reads it: an integer's digits, a text in UTF-8, "" for
// NULL. `codificacao` is the file's (its header's 1, 2 or 3).
std::vector<std::string> Campos(const teste::RegistroInteiro& r, std::uint32_t codificacao) {
    std::size_t h = 0, valor = static_cast<std::size_t>(teste::Varint(r.bytes, h));
    std::vector<std::string> campos;
    for (const auto t : r.tipos) {
        static const std::size_t larguras[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
        const std::size_t largura = t < 10 ? larguras[t] : static_cast<std::size_t>((t - 12) / 2);
        const std::string bytes = r.bytes.substr(valor, largura);
        valor += largura;
        if (t >= 13 && t % 2) campos.push_back(codificacao == 1 ? bytes : Utf8(bytes, codificacao == 3));
        else if (t >= 1 && t <= 6) {
            std::int64_t v = static_cast<signed char>(bytes[0]);
            for (std::size_t i = 1; i < largura; ++i) v = v * 256 + static_cast<unsigned char>(bytes[i]);
            campos.push_back(std::to_string(v));
        } else campos.push_back(t == 8 ? "0" : t == 9 ? "1" : t == 0 ? "" : bytes);
    }
    return campos;
}

// Whether a record's fields are those of a row of `tabela`: T's first is its id, stored as NULL; a
// record of U holds two.
bool FormaDe(const std::string& tabela, const std::vector<std::uint64_t>& tipos) {
    return tabela == "T" ? tipos.size() == 3 && tipos[0] == 0 : tipos.size() == 2 && tipos[0] >= 1 && tipos[0] <= 9 && tipos[0] != 7;
}

// The records whole in the file `b` that are rows of `tabela`, by id: each as LinhasPorId reads it
// (two records of one id may differ), and the ids of those whose chain of overflow pages shares no
// page with another record's (a page two chains claim is the file's to settle, not the format's).
struct RegistrosDaTabela {
    std::map<std::int64_t, std::set<std::string>> linhas;
    std::set<std::int64_t> indisputados;
};

RegistrosDaTabela RegistrosDe(const std::string& b, const std::string& tabela) {
    const std::uint32_t codificacao = teste::Numero(b, 56, 4);
    const auto inteiros = teste::RegistrosInteiros(b);
    std::map<std::size_t, std::set<std::pair<std::int64_t, std::string>>> donos;
    for (const auto& r : inteiros)
        for (const auto p : r.cadeia) donos[p].insert({r.id, r.bytes});
    RegistrosDaTabela registros;
    for (const auto& r : inteiros) {
        if (!FormaDe(tabela, r.tipos)) continue;
        const auto c = Campos(r, codificacao);
        registros.linhas[r.id].insert(tabela == "T" ? (r.tipos[1] ? c[1] : "-") + "|" + c[2] : c[0] + "|" + c[1]);
        if (std::all_of(r.cadeia.begin(), r.cadeia.end(), [&](std::size_t p) { return donos[p].size() == 1; }))
            registros.indisputados.insert(r.id);
    }
    return registros;
}

// The repaired file's rows judged against the records a reading of the damaged file's format alone
// finds whole, each table's by its fields: each of those the table had comes back, with its id,
// unless its chain shares a page with another record's; a row is one of them; a table short of its
// rows is named. Empty when all held.
std::string JulgaPorRegistros(const std::string& arquivo, const std::string& danificado, const Base& base,
                              const Database::RepairReport& relatorio) {
    const auto d = Database::Open(arquivo);
    const auto nomes = relatorio.IncompleteNames();
    std::string palavras;
    for (const std::string tabela : {"T", "U"}) {
        const auto& originais = base.porId.at(tabela);
        const auto inteiros = RegistrosDe(danificado, tabela);
        const auto linhas = LinhasPorId(*d, tabela);
        std::set<std::int64_t> perdidos, alheias;
        for (const auto id : inteiros.indisputados)
            if (originais.count(id) && !linhas.count(id)) perdidos.insert(id);
        for (const auto& [id, linha] : linhas)
            if (const auto registro = inteiros.linhas.find(id); registro == inteiros.linhas.end() || !registro->second.count(linha))
                alheias.insert(id);
        if (!perdidos.empty()) palavras += tabela + ": " + std::to_string(perdidos.size()) + " whole records lost (" + Alguns(perdidos) + "); ";
        if (!alheias.empty())
            palavras += tabela + ": " + std::to_string(alheias.size()) + " rows no record of the file (" + Alguns(alheias) + "); ";
        if (linhas.size() < originais.size() && std::count(nomes.begin(), nomes.end(), tabela) == 0)
            palavras += tabela + " short (" + std::to_string(linhas.size()) + " of " + std::to_string(originais.size()) + "), not named; ";
    }
    return palavras;
}

// The repair of the damaged file, checked in the child. Empty when all held.
std::string ReparaEConfere(const teste::PastaTeste& pasta, const std::string& arquivo, const Base& base, const Dano& dano) {
    const auto antes = teste::ArquivosDaPasta(pasta.p);
    const bool tIntocada = std::none_of(dano.tocadas.begin(), dano.tocadas.end(), [&](std::size_t p) { return base.paginasT.count(p); });
    try {
        Database::RepairReport relatorio;
        if (!Database::Repair(arquivo, *base.esquema, &relatorio))
            return teste::ArquivosDaPasta(pasta.p) == antes ? "" : "not repaired, yet the folder changed";
        if (teste::ConteudoArquivo(relatorio.keptOriginal) != antes.at("d.db")) return "the kept original is not the file";
        Database::Open(arquivo)->CheckIntegrity();
        if (tIntocada && LinhasDeT(arquivo) != base.linhasT) return "T untouched by the damage, yet not every row came back";
        return dano.porRegistros ? JulgaPorRegistros(arquivo, antes.at("d.db"), base, relatorio) : "";
    } catch (const Database::RepairRefused& e) {
        if (e.table != "T" && e.table != "U") return "refused naming " + e.table;
        return teste::ArquivosDaPasta(pasta.p) == antes ? "" : "refused, yet the folder changed";
    } catch (const ErroExecucao& e) {
        if (e.Descricao.empty()) return "an error without words";
        return teste::ArquivosDaPasta(pasta.p) == antes ? "" : "refused (" + e.Descricao + "), yet the folder changed";
    }
}

// The four bases a shard damages, made in `pasta` (the first as d.db, the others' files removed).
std::vector<Base> Bases(const teste::PastaTeste& pasta, const Database::RepairSchema& esquema = kEsquema) {
    const auto arquivo = pasta / "d.db";
    std::vector<Base> bases{
        CriaBase(arquivo, "UTF-8", 1024, false, esquema),
        CriaBase(arquivo + "2", "UTF-8", 1024, true, esquema),
        CriaBase(arquivo + "3", "UTF-16le", 1024, false, esquema),
        CriaBase(arquivo + "4", "UTF-16be", 4096, true, esquema),
    };
    for (const char* n : {"d.db2", "d.db3", "d.db4"}) std::filesystem::remove(pasta.p / n);
    return bases;
}

// The damage of seed `semente` (shard × 100000 + i, over base i % 4) repaired and judged: empty when
// all held.
std::string Semente(const teste::PastaTeste& pasta, const std::vector<Base>& bases, int semente) {
    const int i = semente % 100000;
    std::mt19937 sorteio(static_cast<std::mt19937::result_type>(semente));
    const Base& base = bases[static_cast<std::size_t>(i) % 4];
    std::string bytes = base.bytes;
    const auto dano = semente / 100000 >= kFatias ? DanificaCurto(bytes, sorteio, base) : Danifica(bytes, sorteio);
    teste::RestauraPasta(pasta.p, {{"d.db", bytes}});
    const auto fim = teste::EmProcessoLimitado([&] { return ReparaEConfere(pasta, pasta / "d.db", base, dano); });
    if (fim.normal && fim.palavras.empty()) return "";
    return "seed " + std::to_string(semente) + " (" + dano.tipo + ", base " + std::to_string(i % 4) +
           "): " + (fim.normal ? fim.palavras : "ended by signal " + std::to_string(fim.sinal));
}

class VarreduraDeDanos : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(VarreduraDeDanos, CadaDanoEReparadoOuRecusadoSemQueda) {
    const int fatia = GetParam();
    const bool curta = fatia >= kFatias;
    teste::PastaTeste pasta;
    const auto bases = Bases(pasta, curta ? kEsquemaComIndices : kEsquema);
    int falhas = 0;
    for (int i = 0; i < (curta ? kMutacoesCurtasPorFatia : kMutacoesPorFatia) && falhas < 5; ++i) {
        const auto palavras = Semente(pasta, bases, fatia * 100000 + i);
        if (palavras.empty()) continue;
        ++falhas;
        ADD_FAILURE() << palavras;
    }
}

INSTANTIATE_TEST_SUITE_P(Fatias, VarreduraDeDanos, ::testing::Range(0, kFatias + kFatiasCurtas));

// Damage that moves pages or pointers and leaves every record's bytes as they were, each once seen
// to cost whole records: rows of a table without an id column keep their ids whatever order a leaf
// gives them; a page a tree walks into that is not of that tree costs nothing of what it holds; a
// table's records that lie in another table's tree are its rows; the tree of a program table a
// schema the engine could not load still names is that table's, its records placed by fit.
TEST(VarreduraDeDanos, DanosQueMovemPaginasOuPonteirosTrazemCadaRegistroInteiro) {
    struct Caso {
        int semente;
        const char* dano;
    };
    const Caso casos[] = {
        {70, "two cell pointers of U's leaf exchanged"},
        {200341, "U's interior root overwritten by a copy of a U leaf"},
        {10, "T's root's first child set at an overflow page of a record's chain"},
        {159, "a child pointer off by one, at an overflow page"},
        {100263, "a chain's page overwritten by a copy of a page of another record's chain"},
        {120, "U's leaf exchanged with an overflow page of T's"},
        {100088, "T's leaf exchanged with an overflow page"},
        {300147, "two pages exchanged, U short"},
        {400175, "two pages exchanged, U short"},
        {200132, "the interior roots of T and U exchanged"},
        {155, "a leaf of T exchanged with a leaf of U"},
        {259, "U's interior root exchanged with a leaf of T"},
        {609159, "a byte of T's schema row set: the schema does not load, the trees it names are the program's"},
    };
    teste::PastaTeste pasta;
    const auto bases = Bases(pasta);
    for (const auto& c : casos) EXPECT_EQ(Semente(pasta, bases, c.semente), "") << c.dano;
}

// Short damage, each once seen to cost whole records or to make a row of no record of the table's:
// a record of the engine's in a table's tree is none of its rows; a raised cell count costs no cell; a
// leaf the file's end cuts splits its records between cell and chain as every page does.
TEST(VarreduraDeDanos, DanosCurtosTrazemCadaRegistroInteiro) {
    teste::PastaTeste pasta;
    const auto bases = Bases(pasta, kEsquemaComIndices);
    EXPECT_EQ(Semente(pasta, bases, 800015), "") << "U's root exchanged with sqlite_sequence's";
    EXPECT_EQ(Semente(pasta, bases, 800009), "") << "a leaf's cell count raised";
    EXPECT_EQ(Semente(pasta, bases, 805023), "") << "the file cut inside a leaf that holds a record's cell with overflow pages";
}
