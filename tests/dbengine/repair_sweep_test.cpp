// A seeded sweep of damage over the databases the tests build: bytes and pages changed, each file
// repaired in a child process under limits of memory and processor time. No crash, no run past the
// limits, no exception let out; each outcome a repair that keeps the damaged file byte for byte as
// its original, whose table untouched by the damage holds every row, or a refusal with the folder
// as it was. The sweep runs in shards, each a test of its own, so that a run of the suite spreads
// them; every shard draws the same damage at every run.
#include "dbengine/database.h"
#include "dbengine/paginas_hostis.h"
#include "dbengine/processo_limitado.h"
#include "dbengine/recordset.h"
#include "support/arquivos_pasta.h"
#include "support/outro_programa_sql.h"
#include "support/pasta_teste.h"

#include <gtest/gtest.h>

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

constexpr int kFatias = 8;
#ifdef VENDRIX_TESTE_SANITIZADO
constexpr int kMutacoesPorFatia = 60;
#else
constexpr int kMutacoesPorFatia = 400;
#endif

// A database the sweep damages: its bytes, the rows of T as they read, and the pages of T's tree and
// chains (with the schema's page).
struct Base {
    std::string bytes, linhasT;
    std::set<std::size_t> paginasT;
};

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

Base CriaBase(const std::string& arquivo, const char* codificacao, int pagina, bool cortada) {
    {
        auto d = Database::Create(arquivo);
        d->Execute(std::string("PRAGMA encoding = '") + codificacao + "'");
        d->Execute("PRAGMA page_size = " + std::to_string(pagina));
        d->Execute(kCriaT);
        d->Execute(kCriaU);
        d->BeginTransaction();
        for (int i = 1; i <= 120; ++i) {
            const std::string b = i % 25 == 3 ? std::string(3000 + 40 * i, static_cast<char>('a' + i % 20)) : "linha ç " + std::to_string(i);
            d->Execute("INSERT INTO T VALUES (?, ?, ?)", {Value(i), i % 4 ? Value(i * 7) : Value(), Value(b)});
            d->Execute("INSERT INTO U VALUES (?, ?)", {Value(i), Value(std::string(static_cast<std::size_t>(i % 30), 'u'))});
        }
        d->Commit();
    }
    Base base;
    base.linhasT = LinhasDeT(arquivo);
    const auto raiz = Database::Open(arquivo)->OpenSnapshot("SELECT rootpage FROM sqlite_master WHERE name = 'T'")->Long("rootpage");
    if (cortada) teste::ReescreveEsquema(arquivo, "T", "CREATE TABLE T (id INTEGER");
    base.bytes = teste::ConteudoArquivo(arquivo);
    base.paginasT = PaginasDaArvore(base.bytes, static_cast<std::size_t>(raiz));
    return base;
}

// Damage drawn from `sorteio` over the file's bytes: bytes set at random, a page number written at
// random, a page zeroed or laid over another, a run of 0xFF. Returns the pages it touched.
std::set<std::size_t> Danifica(std::string& b, std::mt19937& sorteio) {
    const std::size_t tamanho = teste::TamanhoPagina(b), paginas = b.size() / tamanho;
    auto ate = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(sorteio); };
    std::set<std::size_t> tocadas;
    const auto toca = [&](std::size_t onde, std::size_t quantos) {
        for (std::size_t i = onde; i < onde + quantos && i < b.size(); ++i) tocadas.insert(i / tamanho + 1);
    };
    switch (ate(5)) {
    case 0: // a few bytes
        for (std::size_t n = 1 + ate(4); n-- > 0;) {
            const std::size_t onde = 100 + ate(b.size() - 100);
            b[onde] = static_cast<char>(ate(256));
            toca(onde, 1);
        }
        break;
    case 1: { // a page number
        const std::size_t onde = 100 + ate(b.size() - 104);
        teste::PoeNumero(b, onde, 4, static_cast<std::uint32_t>(ate(2) ? 1 + ate(paginas + 2) : sorteio()));
        toca(onde, 4);
        break;
    }
    case 2: { // a page zeroed
        const std::size_t p = 1 + ate(paginas - 1);
        b.replace(p * tamanho, tamanho, tamanho, '\0');
        toca(p * tamanho, tamanho);
        break;
    }
    case 3: { // a page over another
        const std::size_t de = 1 + ate(paginas - 1), para = 1 + ate(paginas - 1);
        b.replace(para * tamanho, tamanho, b.substr(de * tamanho, tamanho));
        toca(para * tamanho, tamanho);
        break;
    }
    default: { // a varint of nine bytes
        const std::size_t onde = 100 + ate(b.size() - 109);
        b.replace(onde, 9, 9, '\xFF');
        toca(onde, 9);
    }
    }
    return tocadas;
}

// The repair of the damaged file, checked in the child. Empty when all held.
std::string ReparaEConfere(const teste::PastaTeste& pasta, const std::string& arquivo, const Base& base,
                           bool tIntocada) {
    const auto antes = teste::ArquivosDaPasta(pasta.p);
    try {
        Database::RepairReport relatorio;
        if (!Database::Repair(arquivo, kEsquema, &relatorio))
            return teste::ArquivosDaPasta(pasta.p) == antes ? "" : "not repaired, yet the folder changed";
        if (teste::ConteudoArquivo(relatorio.keptOriginal) != antes.at("d.db")) return "the kept original is not the file";
        Database::Open(arquivo)->CheckIntegrity();
        if (tIntocada && LinhasDeT(arquivo) != base.linhasT) return "T untouched by the damage, yet not every row came back";
        return "";
    } catch (const Database::RepairRefused& e) {
        if (e.table != "T" && e.table != "U") return "refused naming " + e.table;
        return teste::ArquivosDaPasta(pasta.p) == antes ? "" : "refused, yet the folder changed";
    } catch (const ErroExecucao& e) {
        if (e.Descricao.empty()) return "an error without words";
        return teste::ArquivosDaPasta(pasta.p) == antes ? "" : "refused (" + e.Descricao + "), yet the folder changed";
    }
}

class VarreduraDeDanos : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(VarreduraDeDanos, CadaDanoEReparadoOuRecusadoSemQueda) {
    const int fatia = GetParam();
    teste::PastaTeste pasta;
    const auto arquivo = pasta / "d.db";
    const Base bases[] = {
        CriaBase(arquivo, "UTF-8", 1024, false),
        CriaBase(arquivo + "2", "UTF-8", 1024, true),
        CriaBase(arquivo + "3", "UTF-16le", 1024, false),
        CriaBase(arquivo + "4", "UTF-16be", 4096, true),
    };
    for (const char* n : {"d.db2", "d.db3", "d.db4"}) std::filesystem::remove(pasta.p / n);
    int falhas = 0;
    for (int i = 0; i < kMutacoesPorFatia && falhas < 5; ++i) {
        const int semente = fatia * 100000 + i;
        std::mt19937 sorteio(static_cast<std::mt19937::result_type>(semente));
        const Base& base = bases[static_cast<std::size_t>(i) % 4];
        std::string bytes = base.bytes;
        const auto tocadas = Danifica(bytes, sorteio);
        const bool tIntocada = std::none_of(tocadas.begin(), tocadas.end(), [&](std::size_t p) { return base.paginasT.count(p); });
        teste::RestauraPasta(pasta.p, {{"d.db", bytes}});
        const auto fim = teste::EmProcessoLimitado([&] { return ReparaEConfere(pasta, arquivo, base, tIntocada); });
        if (fim.normal && fim.palavras.empty()) continue;
        ++falhas;
        ADD_FAILURE() << "seed " << semente << ": " << (fim.normal ? fim.palavras : "ended by signal " + std::to_string(fim.sinal));
    }
}

INSTANTIATE_TEST_SUITE_P(Fatias, VarreduraDeDanos, ::testing::Range(0, kFatias));
