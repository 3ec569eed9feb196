// A database of a few thousand calculations, damaged one way at a time: every record that still lies
// whole in the file, as a reading of the file's format alone finds it, comes back once, with its id
// and its values, and nothing else; and the message names the table damaged. Each repair runs in a
// child process under the hostile files' limits of memory and processor time.
#include "dbengine/bancos_teste.h"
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
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace vendrix;
using namespace vendrix::db;

namespace {

using Pasta = teste::PastaTeste;

const Database::RepairSchema kEsquema{
    {{"Calculos", "CREATE TABLE Calculos (CodigoCalculo INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT NOT NULL, Obra TEXT, "
                  "Vao REAL, OpcaoFck INTEGER NOT NULL)"},
     {"Secoes", "CREATE TABLE Secoes (CodigoPeca INTEGER, NumeroSecao INTEGER, H REAL)"},
     {"Ferragem", "CREATE TABLE Ferragem (Codigo INTEGER PRIMARY KEY, Bitola DOUBLE, Nome TEXT)"},
     {"Elementos", "CREATE TABLE Elementos (CodigoPeca INTEGER PRIMARY KEY, NomePeca TEXT, TipoPeca INTEGER, M01 REAL)"}},
    {"CREATE INDEX CalculosPorNome ON Calculos (Nome)", "CREATE INDEX ElementosPorNome ON Elementos (NomePeca)"}};

constexpr int kCalculos = 3000;

// Every row of a table, by its id, as text.
std::map<std::int64_t, std::string> Linhas(Database& d, const std::string& tabela) {
    std::map<std::int64_t, std::string> linhas;
    const std::string colunas = tabela == "Calculos" ? "Nome || '|' || ifnull(Obra, '-') || '|' || Vao || '|' || OpcaoFck"
                                : tabela == "Secoes" ? "CodigoPeca || '|' || NumeroSecao || '|' || H"
                                : tabela == "Ferragem" ? "Bitola || '|' || Nome"
                                                       : "NomePeca || '|' || TipoPeca || '|' || M01";
    for (auto rs = d.OpenSnapshot("SELECT rowid AS i, " + colunas + " AS r FROM " + tabela); !rs->Eof(); rs->MoveNext())
        linhas[rs->Long("i")] = rs->Text("r");
    return linhas;
}

// The database: 3,000 calculations in pages of 1 KB (a tree of two levels of interior pages), every
// 250th with a work long enough for overflow pages, each page of it stamped with its place; 16
// sections in one leaf; 13 gauges; 3 elements.
struct Base {
    std::string bytes;
    std::map<std::string, std::map<std::int64_t, std::string>> linhas;
    std::map<std::string, std::uint32_t> raizes;
};

const Base& BaseDeCalculos() {
    static const Base base = [] {
        Pasta pasta;
        const auto arquivo = pasta / "d.db";
        {
            auto d = teste::CriaComEsquema(arquivo, kEsquema, 1024);
            d->BeginTransaction();
            for (int i = 1; i <= kCalculos; ++i) {
                std::string obra = "obra " + std::to_string(i);
                if (i % 250 == 0)
                    for (int p = 0; obra.size() < 3000; ++p) obra += "|página " + std::to_string(p) + " do cálculo " + std::to_string(i);
                d->Execute("INSERT INTO Calculos VALUES (?, ?, ?, ?, ?)",
                           {Value(i), Value("cálculo " + std::to_string(i)), Value(obra), Value(i * 0.5), Value(i % 2)});
            }
            for (int s = 1; s <= 16; ++s) d->Execute("INSERT INTO Secoes VALUES (1, ?, ?)", {Value(s), Value(20.0 + s)});
            for (int f = 1; f <= 13; ++f) d->Execute("INSERT INTO Ferragem VALUES (?, ?, ?)", {Value(f), Value(f * 1.25), Value("bitola " + std::to_string(f))});
            for (int e = 1; e <= 3; ++e) d->Execute("INSERT INTO Elementos VALUES (?, ?, 1, 40)", {Value(e), Value("peça " + std::to_string(e))});
            d->Commit();
        }
        Base b;
        auto d = Database::Open(arquivo);
        for (const auto& t : kEsquema.tables) b.linhas[t.name] = Linhas(*d, t.name);
        for (auto rs = d->OpenSnapshot("SELECT name, rootpage FROM sqlite_master WHERE rootpage > 0"); !rs->Eof(); rs->MoveNext())
            b.raizes[rs->Text("name")] = static_cast<std::uint32_t>(rs->Long("rootpage"));
        d.reset();
        b.bytes = teste::ConteudoArquivo(arquivo);
        return b;
    }();
    return base;
}

std::size_t Inicio(const std::string& b, std::uint32_t pagina) { return (pagina - 1) * teste::TamanhoPagina(b); }

// The leaves of a tree in order, and its interior pages, as the intact file lays them out.
void Arvore(const std::string& b, std::uint32_t pagina, std::vector<std::uint32_t>& folhas, std::vector<std::uint32_t>& interiores) {
    const std::size_t inicio = Inicio(b, pagina);
    if (b[inicio] != 0x05) return folhas.push_back(pagina);
    interiores.push_back(pagina);
    for (std::uint32_t k = 0, n = teste::Numero(b, inicio + 3, 2); k < n; ++k)
        Arvore(b, teste::Numero(b, inicio + teste::Numero(b, inicio + 12 + 2 * k, 2), 4), folhas, interiores);
    Arvore(b, teste::Numero(b, inicio + 8, 4), folhas, interiores);
}

std::vector<std::uint32_t> Folhas(const std::string& b, const std::string& tabela) {
    std::vector<std::uint32_t> folhas, interiores;
    Arvore(b, BaseDeCalculos().raizes.at(tabela), folhas, interiores);
    return folhas;
}

void Zera(std::string& b, std::uint32_t pagina) {
    b.replace(Inicio(b, pagina), teste::TamanhoPagina(b), teste::TamanhoPagina(b), '\0');
}

// A page added at the file's end, the header's page count with it; returns its number.
std::uint32_t Acrescenta(std::string& b, const std::string& pagina) {
    b += pagina;
    const auto numero = static_cast<std::uint32_t>(b.size() / teste::TamanhoPagina(b));
    teste::PoeNumero(b, 28, 4, numero);
    return numero;
}

// An interior page of a table tree whose `celulas` cells all name `filho`, as does its rightmost
// pointer; with `pagina` 1 for the file's first page's place of header.
std::string Interior(std::size_t tamanho, std::uint32_t celulas, std::uint32_t filho) {
    std::string p(tamanho, '\0');
    p[0] = 0x05;
    const std::size_t inicio = tamanho - 5 * std::size_t{celulas};
    teste::PoeNumero(p, 3, 2, celulas);
    teste::PoeNumero(p, 5, 2, static_cast<std::uint32_t>(inicio));
    teste::PoeNumero(p, 8, 4, filho);
    for (std::uint32_t k = 0; k < celulas; ++k) {
        const std::size_t celula = inicio + 5 * k;
        teste::PoeNumero(p, 12 + 2 * k, 2, static_cast<std::uint32_t>(celula));
        teste::PoeNumero(p, celula, 4, filho);
        p[celula + 4] = 0x7F; // the key: ids up to 127
    }
    return p;
}

// `tabela`'s root (a leaf) made an interior page naming, through `niveis` levels of interior pages
// added at the end, a copy of the leaf, each page naming the next `vezes` times.
void Leque(std::string& b, const std::string& tabela, int niveis, std::uint32_t vezes) {
    const std::size_t tamanho = teste::TamanhoPagina(b);
    const std::uint32_t raiz = BaseDeCalculos().raizes.at(tabela);
    std::uint32_t filho = Acrescenta(b, b.substr(Inicio(b, raiz), tamanho));
    for (int n = 1; n < niveis; ++n) filho = Acrescenta(b, Interior(tamanho, vezes, filho));
    b.replace(Inicio(b, raiz), tamanho, Interior(tamanho, vezes, filho));
}

const std::uint32_t kMuitas = (1024 - 12) / 7;

struct Caso {
    std::string nome;
    std::vector<std::string> nomeadas;
    std::function<void(std::string&)> danifica;
    std::string sql = ""; // run by another program first, the schema writable
    bool indiceInteiro = true; // Calculos' index keeps every entry: a table it counts had every row
};

std::vector<Caso> Casos() {
    auto celulaDe = [](const std::string& b, std::uint32_t folha, std::uint32_t k) {
        return Inicio(b, folha) + teste::Numero(b, Inicio(b, folha) + 8 + 2 * k, 2);
    };
    return {
        {"the first leaf of Calculos zeroed", {"Calculos"}, [](std::string& b) { Zera(b, Folhas(b, "Calculos").front()); }},
        {"a middle leaf of Calculos zeroed", {"Calculos"},
         [](std::string& b) {
             const auto f = Folhas(b, "Calculos");
             Zera(b, f[f.size() / 2]);
         }},
        {"the last leaf of Calculos zeroed", {"Calculos"}, [](std::string& b) { Zera(b, Folhas(b, "Calculos").back()); }},
        {"an interior page of Calculos zeroed", {},
         [](std::string& b) {
             std::vector<std::uint32_t> folhas, interiores;
             Arvore(b, BaseDeCalculos().raizes.at("Calculos"), folhas, interiores);
             Zera(b, interiores.at(interiores.size() > 1 ? 1 : 0));
         }},
        {"a leaf's cell count lowered to one", {"Calculos"},
         [](std::string& b) { teste::PoeNumero(b, Inicio(b, Folhas(b, "Calculos")[3]) + 3, 2, 1); }},
        {"a cell pointer at 0", {"Calculos"},
         [](std::string& b) { teste::PoeNumero(b, Inicio(b, Folhas(b, "Calculos")[4]) + 8 + 2, 2, 0); }},
        {"a cell pointer at the page size", {"Calculos"},
         [](std::string& b) { teste::PoeNumero(b, Inicio(b, Folhas(b, "Calculos")[5]) + 8 + 2, 2, 1024); }},
        {"nine 0xFF over a cell's length", {"Calculos"},
         [celulaDe](std::string& b) { b.replace(celulaDe(b, Folhas(b, "Calculos")[6], 2), 9, 9, '\xFF'); }},
        {"Secoes' root fanning in one level", {"Secoes"}, [](std::string& b) { Leque(b, "Secoes", 1, kMuitas); }},
        {"Secoes' root fanning in two levels", {"Secoes"}, [](std::string& b) { Leque(b, "Secoes", 2, kMuitas); }},
        {"Secoes' root a chain naming each page twice", {"Secoes"}, [](std::string& b) { Leque(b, "Secoes", 17, 2); }},
        {"Ferragem's root fanning in one level", {"Ferragem"}, [](std::string& b) { Leque(b, "Ferragem", 1, kMuitas); }},
        {"Ferragem's root fanning in two levels", {"Ferragem"}, [](std::string& b) { Leque(b, "Ferragem", 2, kMuitas); }},
        {"Ferragem's root a chain naming each page twice", {"Ferragem"}, [](std::string& b) { Leque(b, "Ferragem", 17, 2); }},
        {"the file cut by three pages", {"*"}, [](std::string& b) { b.resize(b.size() - 3 * 1024); }},
        {"the header's page count five below the file", {"*"},
         [](std::string& b) { teste::PoeNumero(b, 28, 4, teste::Numero(b, 28, 4) - 5); }},
        {"the header's page count fifty above the file", {},
         [](std::string& b) { teste::PoeNumero(b, 28, 4, teste::Numero(b, 28, 4) + 50); }},
        {"the roots of two indexes exchanged", {}, [](std::string&) {},
         "UPDATE sqlite_master SET rootpage = (SELECT sum(rootpage) FROM sqlite_master WHERE name IN "
         "('CalculosPorNome', 'ElementosPorNome')) - rootpage WHERE name IN ('CalculosPorNome', 'ElementosPorNome')"},
    };
}

// The ids of the records of a table, told by their fields' number and kinds, as a reading of the
// file's format alone finds them whole.
bool Tabela(const teste::RegistroInteiro& r, const std::string& tabela) {
    const auto& t = r.tipos;
    const bool calculo = t.size() == 5 && t[0] == 0 && t[1] % 2 && t[1] >= 13;
    const bool secao = t.size() == 3 && t[0] != 0;
    const bool ferragem = t.size() == 3 && t[0] == 0 && t[2] % 2 && t[2] >= 13;
    const bool elemento = t.size() == 4 && t[0] == 0;
    return (tabela == "Calculos" && calculo) || (tabela == "Secoes" && secao) || (tabela == "Ferragem" && ferragem) ||
           (tabela == "Elementos" && elemento);
}

std::set<std::int64_t> IdsInteiros(const std::string& b, const std::string& tabela) {
    std::set<std::int64_t> ids;
    for (const auto& r : teste::RegistrosInteiros(b))
        if (Tabela(r, tabela)) ids.insert(r.id);
    return ids;
}

// How many records a reading of the file's format alone finds whole that are no table's, but the
// engine's own counters (a name and a number), which are no user's.
std::size_t SemTabela(const std::string& b) {
    std::size_t sem = 0;
    for (const auto& r : teste::RegistrosInteiros(b)) {
        const bool contador = r.tipos.size() == 2 && r.tipos[0] >= 13 && r.tipos[0] % 2 && r.tipos[1] >= 1 && r.tipos[1] <= 9;
        sem += !contador && std::none_of(kEsquema.tables.begin(), kEsquema.tables.end(),
                                         [&](const Database::RepairSchema::Table& t) { return Tabela(r, t.name); });
    }
    return sem;
}

// The repair, judged in the child. Empty when all held.
std::string ReparaEJulga(const std::string& arquivo, const std::string& danificado, const Caso& caso) {
    Database::RepairReport relatorio;
    if (!Database::Repair(arquivo, kEsquema, &relatorio)) return "not repaired";
    if (teste::ConteudoArquivo(relatorio.keptOriginal) != danificado) return "the kept original is not the file";
    auto d = Database::Open(arquivo);
    d->CheckIntegrity();
    std::string palavras;
    for (const auto& t : kEsquema.tables) {
        const auto esperados = IdsInteiros(danificado, t.name);
        const auto linhas = Linhas(*d, t.name);
        const auto& originais = BaseDeCalculos().linhas.at(t.name);
        std::set<std::int64_t> ids;
        for (const auto& [id, linha] : linhas) {
            ids.insert(id);
            if (!originais.count(id) || originais.at(id) != linha) palavras += t.name + " row " + std::to_string(id) + " not its own; ";
        }
        std::set<std::int64_t> esperadosOriginais;
        for (const auto id : esperados)
            if (originais.count(id)) esperadosOriginais.insert(id);
        if (ids != esperadosOriginais)
            palavras += t.name + ": " + std::to_string(ids.size()) + " rows back of " + std::to_string(esperadosOriginais.size()) + " whole; ";
        const auto nomes = relatorio.IncompleteNames();
        const bool nomeada = std::count(nomes.begin(), nomes.end(), t.name) > 0;
        for (const auto& curta : relatorio.incompleteTables) {
            if (curta.name != t.name) continue;
            if (curta.rows != ids.size()) palavras += t.name + " named with other rows than it holds; ";
            // The index whole: it says how many rows the table had; never more than it held.
            if (curta.had && *curta.had > originais.size()) palavras += t.name + " named with more rows than it had; ";
            if (caso.indiceInteiro && curta.had && *curta.had != originais.size())
                palavras += t.name + " named with another count it had; ";
        }
        const bool deveSer = std::count(caso.nomeadas.begin(), caso.nomeadas.end(), t.name) > 0 || ids.size() < originais.size();
        const bool qualquer = caso.nomeadas == std::vector<std::string>{"*"}; // the damage's tables cannot be told beforehand
        if (nomeada != deveSer && !(qualquer && nomeada)) palavras += t.name + (nomeada ? " named; " : " not named; ");
    }
    if (relatorio.strayRecords > SemTabela(danificado)) palavras += "records that fit a table counted as fitting none; ";
    return palavras;
}

// Each case on a copy of the database, repaired and judged in a child of its own.
void JulgaCasos(const std::vector<Caso>& casos) {
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Pasta pasta;
        const auto arquivo = pasta / "d.db";
        std::string bytes = BaseDeCalculos().bytes;
        if (!caso.sql.empty()) {
            teste::GravaBytes(arquivo, bytes);
            teste::ExecutaComoOutroPrograma(arquivo, "PRAGMA writable_schema = ON; " + caso.sql);
            bytes = teste::ConteudoArquivo(arquivo);
        }
        caso.danifica(bytes);
        teste::GravaBytes(arquivo, bytes);
        const auto fim = teste::EmProcessoLimitado([&] { return ReparaEJulga(arquivo, bytes, caso); });
        teste::EsperaFimDentroDosLimites(fim);
    }
}

} // namespace

TEST(RegistrosInteirosVoltam, CadaDanoTrazCadaRegistroInteiroUmaVezENomeiaATabela) {
    BaseDeCalculos(); // made in a folder of its own name, gone before the cases' own
    JulgaCasos(Casos());
}

// Pages and pointers of the trees moved, copied and overwritten as a disk that wrote a page twice,
// or in the wrong place, leaves them; and a schema written by another program naming one tree many
// times. Each judged as above: every record whole in the file back once, the table named with its
// figures when it is short, the stray count only for records that fit no table.
static std::vector<Caso> CasosDePaginasTrocadas() {
    auto pagina = [](const std::string& b, std::uint32_t p) { return b.substr(Inicio(b, p), teste::TamanhoPagina(b)); };
    auto poe = [](std::string& b, std::uint32_t p, const std::string& conteudo) { b.replace(Inicio(b, p), conteudo.size(), conteudo); };
    auto raiz = [](const std::string& t) { return BaseDeCalculos().raizes.at(t); };
    // Where the number of the first child of `interior`'s first cell lies.
    auto primeiroFilho = [](const std::string& b, std::uint32_t interior) {
        return Inicio(b, interior) + teste::Numero(b, Inicio(b, interior) + 12, 2);
    };
    return {
        {"a stale copy of Calculos' first leaf over Ferragem's root", {"Calculos", "Ferragem"},
         [=](std::string& b) {
             auto velha = pagina(b, Folhas(b, "Calculos").front());
             velha[teste::Numero(velha, 8, 2) + 2 + 6] = 'C'; // the first letter of its first record's name
             poe(b, raiz("Ferragem"), velha);
         }},
        {"Calculos' root exchanged with its first leaf", {},
         [=](std::string& b) {
             const auto folha = Folhas(b, "Calculos").front();
             const auto r = pagina(b, raiz("Calculos")), f = pagina(b, folha);
             poe(b, raiz("Calculos"), f);
             poe(b, folha, r);
         }},
        {"a leaf of Calculos over its root", {}, [=](std::string& b) { poe(b, raiz("Calculos"), pagina(b, Folhas(b, "Calculos")[7])); }},
        // One tree given to two tables: each takes its own records from it, and the other's own tree,
        // named by no root, is read all the same. A table whose rows no index counts, and whose tree
        // holds another's records, is named.
        {"Calculos given Ferragem's root too", {}, [](std::string&) {},
         "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = 'Ferragem') "
         "WHERE name = 'Calculos'"},
        {"Secoes given Ferragem's root too, its records as wide as Ferragem's", {"Secoes"}, [](std::string&) {},
         "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = 'Ferragem') "
         "WHERE name = 'Secoes'"},
        {"a child pointer of Calculos at Ferragem's leaf", {},
         [=](std::string& b) { teste::PoeNumero(b, primeiroFilho(b, raiz("Calculos")), 4, raiz("Ferragem")); }},
        {"a child pointer of Calculos one below", {},
         [=](std::string& b) {
             const auto at = primeiroFilho(b, raiz("Calculos"));
             teste::PoeNumero(b, at, 4, teste::Numero(b, at, 4) - 1);
         }},
        {"Calculos' root overwritten by Ferragem's leaf", {}, [=](std::string& b) { poe(b, raiz("Calculos"), pagina(b, raiz("Ferragem"))); }},
        {"the last overflow page of a calculation overwritten by Ferragem's leaf", {"Calculos"},
         [=](std::string& b) {
             const auto celulas = teste::CelulasDasFolhas(b);
             auto seguinte = teste::Numero(b, teste::CelulaDaLinha(celulas, 250)->transbordo, 4), ultima = seguinte;
             for (; seguinte != 0; seguinte = teste::Numero(b, Inicio(b, seguinte), 4)) ultima = seguinte;
             poe(b, ultima, pagina(b, raiz("Ferragem")));
         }},
        // Its length left whole, its id read as nine bytes: its extent runs on over the next cell's.
        {"nine 0xFF over the id of a leaf's lowest cell, whole cells after it", {"Calculos"},
         [](std::string& b) {
             const auto folha = Folhas(b, "Calculos")[10];
             const auto n = teste::Numero(b, Inicio(b, folha) + 3, 2);
             b.replace(Inicio(b, folha) + teste::Numero(b, Inicio(b, folha) + 8 + 2 * (n - 1), 2) + 1, 9, 9, '\xFF');
         }},
        {"many schema rows naming Calculos' tree, a leaf zeroed", {"Calculos"},
         [](std::string& b) { Zera(b, Folhas(b, "Calculos")[11]); },
         "INSERT INTO sqlite_master SELECT 'table', 'X' || x, 'X' || x, (SELECT rootpage FROM sqlite_master WHERE name = "
         "'Calculos'), 'CREATE TABLE X' || x || ' (a, b, c, d, e)' FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
         "SELECT x + 1 FROM c WHERE x < 2000) SELECT x FROM c)"},
        // A table of Calculos' shape made and dropped without its pages cleared: its leaves lie in
        // the free list, and are no table's.
        {"a dropped table of Calculos' shape in the free list, a leaf zeroed", {"Calculos"},
         [](std::string& b) { Zera(b, Folhas(b, "Calculos")[13]); },
         "PRAGMA secure_delete = OFF; CREATE TABLE Velha (CodigoCalculo INTEGER PRIMARY KEY, Nome TEXT NOT NULL, "
         "Obra TEXT, Vao REAL, OpcaoFck INTEGER NOT NULL); INSERT INTO Velha SELECT CodigoCalculo + 100000, Nome, "
         "Obra, Vao, OpcaoFck FROM Calculos; DROP TABLE Velha"},
    };
}

TEST(RegistrosInteirosVoltam, PaginasTrocadasCopiadasOuSobrepostasTrazemCadaRegistroInteiro) {
    BaseDeCalculos();
    JulgaCasos(CasosDePaginasTrocadas());
}

// The roots of two indexes exchanged, the tables whole: the full check finds the indexes short of
// their tables' rows, and the file damaged.
TEST(RegistrosInteirosVoltam, VerificacaoCompletaComparaIndicesComSuasTabelas) {
    BaseDeCalculos();
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    teste::GravaBytes(arquivo, BaseDeCalculos().bytes);
    teste::ExecutaComoOutroPrograma(arquivo, "PRAGMA writable_schema = ON; " + Casos().back().sql);
    for (const auto* esquema : {&kEsquema, static_cast<const Database::RepairSchema*>(nullptr)}) {
        auto d = Database::Open(arquivo);
        try {
            d->CheckIntegrity(esquema);
            ADD_FAILURE() << "found whole";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, NumeroErro::ArquivoDanificado);
        }
    }
}

// One shape at a time over the same database: roots and leaves of the tables laid where an index's or
// the engine's counters' lie, short damage over the first byte of a cell's length, a file cut inside
// a leaf. Each judged as above: every record whole in the file back once with its id, the engine's
// counters never counted, no figure above what the index held.
static std::vector<Caso> CasosDeFormas() {
    auto pagina = [](const std::string& b, std::uint32_t p) { return b.substr(Inicio(b, p), teste::TamanhoPagina(b)); };
    auto troca = [=](std::string& b, std::uint32_t um, std::uint32_t outro) {
        const auto p = pagina(b, um);
        b.replace(Inicio(b, um), p.size(), pagina(b, outro));
        b.replace(Inicio(b, outro), p.size(), p);
    };
    auto raiz = [](const std::string& t) { return BaseDeCalculos().raizes.at(t); };
    // The leaves of an index's tree, as the intact file lays them out.
    auto folhasDoIndice = [](const std::string& b, std::uint32_t r) {
        std::vector<std::uint32_t> folhas, pendentes{r};
        while (!pendentes.empty()) {
            const auto p = pendentes.back();
            pendentes.pop_back();
            const std::size_t inicio = Inicio(b, p);
            if (b[inicio] != 0x02) {
                folhas.push_back(p);
                continue;
            }
            pendentes.push_back(teste::Numero(b, inicio + 8, 4));
            for (std::uint32_t k = 0, n = teste::Numero(b, inicio + 3, 2); k < n; ++k)
                pendentes.push_back(teste::Numero(b, inicio + teste::Numero(b, inicio + 12 + 2 * k, 2), 4));
        }
        return folhas;
    };
    // The cell of a leaf that lies first on the page: a false length of it runs on over the others.
    auto primeiraCelula = [](const std::string& b, std::uint32_t folha) {
        std::size_t menor = SIZE_MAX;
        for (std::uint32_t k = 0, n = teste::Numero(b, Inicio(b, folha) + 3, 2); k < n; ++k)
            menor = std::min<std::size_t>(menor, teste::Numero(b, Inicio(b, folha) + 8 + 2 * k, 2));
        return Inicio(b, folha) + menor;
    };
    std::vector<Caso> casos;
    // Calculos named where its own index no longer counts its rows: nothing says they all came back.
    for (const std::string indice : {"CalculosPorNome", "ElementosPorNome", "sqlite_sequence"})
        casos.push_back({"Calculos' root exchanged with " + indice + "'s",
                         indice == "CalculosPorNome" ? std::vector<std::string>{"Calculos"} : std::vector<std::string>{},
                         [=](std::string& b) { troca(b, raiz("Calculos"), raiz(indice)); }, "", false});
    casos.push_back({"a leaf of Calculos exchanged with a leaf of its index", {"Calculos"},
                     [=](std::string& b) { troca(b, Folhas(b, "Calculos")[5], folhasDoIndice(b, raiz("CalculosPorNome"))[3]); }, "",
                     false});
    casos.push_back({"a leaf of Calculos' index exchanged with the other index's root", {},
                     [=](std::string& b) { troca(b, folhasDoIndice(b, raiz("CalculosPorNome"))[2], raiz("ElementosPorNome")); }, "",
                     false});
    for (const std::string tabela : {"Calculos", "Secoes"}) {
        const auto folha = [=](const std::string& b) { return Folhas(b, tabela)[tabela == "Calculos" ? 8 : 0]; };
        const auto sobre = " over the first byte of a cell's length on a leaf of " + tabela;
        for (const std::size_t n : {1, 2, 9})
            casos.push_back({std::to_string(n) + " bytes of 0xFF" + sobre, {tabela},
                             [=](std::string& b) { b.replace(primeiraCelula(b, folha(b)), n, n, '\xFF'); }});
        // A length 64 longer that stays in the cell: it runs over whole cells after it.
        casos.push_back({"one bit flipped" + sobre, {tabela}, [=](std::string& b) { b[primeiraCelula(b, folha(b))] ^= '\x40'; }});
    }
    // The schema's own pages damaged: the program's tables are its own, their records placed by fit.
    std::string vistas;
    for (int k = 1; k <= 8; ++k) vistas += "CREATE VIEW Vista" + std::to_string(k) + " AS SELECT '" + std::string(700, 'v') + "' AS v; ";
    casos.push_back({"a leaf of the schema zeroed, its rows over several pages", {"*"},
                     [](std::string& b) {
                         ASSERT_EQ(b[100], '\x05');
                         Zera(b, teste::Numero(b, teste::Numero(b, 100 + 12, 2), 4)); // the first leaf of page 1's tree
                     },
                     vistas, false});
    casos.push_back({"the header's page count set to 1", {"*"}, [](std::string& b) { teste::PoeNumero(b, 28, 4, 1); }});
    casos.push_back({"the file cut inside a leaf of Calculos", {"*"}, [](std::string& b) {
                         // A full leaf: its cells lie from the middle of the page to its end, the
                         // first of them still in the file.
                         b.resize(Inicio(b, Folhas(b, "Calculos")[10]) + 1024 - 150);
                     }});
    return casos;
}

TEST(RegistrosInteirosVoltam, CadaFormaDeDanoTrazCadaRegistroInteiroUmaVezSemContarOsContadores) {
    BaseDeCalculos();
    const auto casos = CasosDeFormas();
    JulgaCasos(casos);
}

// A file of another program whose schema's page is lost, none of whose records any table of the
// program's fits: nothing to rebuild from. The repair says why, the folder as it was.
TEST(RegistrosInteirosVoltam, SemEsquemaNemRegistroDoProgramaARecusaDizPorque) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    {
        auto d = teste::CriaComEsquema(arquivo, {{{"Z", "CREATE TABLE Z (a, b, c, d, e, f)"}}, {}}, 1024);
        for (int i = 0; i < 50; ++i) d->Execute("INSERT INTO Z VALUES ('a', 'b', 'c', 'd', 'e', 'f')");
        for (int k = 1; k <= 8; ++k) d->Execute("CREATE VIEW V" + std::to_string(k) + " AS SELECT '" + std::string(700, 'v') + "' AS v");
    }
    auto bytes = teste::ConteudoArquivo(arquivo);
    ASSERT_EQ(bytes[100], '\x05');
    Zera(bytes, teste::Numero(bytes, teste::Numero(bytes, 100 + 12, 2), 4));
    teste::GravaBytes(arquivo, bytes);
    const auto antes = teste::ArquivosDaPasta(pasta.p);
    try {
        Database::Repair(arquivo, kEsquema);
        ADD_FAILURE() << "not refused";
    } catch (const Database::RepairRefused& e) {
        EXPECT_EQ(e.cause, Database::RepairRefused::Cause::NoRecords);
        EXPECT_NE(e.Descricao.find("nenhuma página"), std::string::npos) << e.Descricao;
    }
    EXPECT_EQ(teste::ArquivosDaPasta(pasta.p), antes);
}
