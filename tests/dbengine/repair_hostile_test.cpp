// A file shaped to make its repair take more time or memory than the file is large, or read as a
// row what is no record: pointers all at one cell, into another cell or into the leaf's pointers,
// chains that share pages or loop, a chain of a thousand pages, pointers past the page, a length
// past the largest record, varints of nine bytes. Each is repaired or refused naming its table, in a child process under
// a few tens of megabytes of address space and a few seconds of processor time, well inside them.
#include "dbengine/database.h"
#include "dbengine/processo_limitado.h"
#include "dbengine/paginas_hostis.h"
#include "dbengine/recordset.h"
#include "support/arquivos_pasta.h"
#include "support/outro_programa_sql.h"
#include "support/pasta_teste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace vendrix;
using namespace vendrix::db;

namespace {

using Pasta = teste::PastaTeste;

const char* const kCriaFerragem = "CREATE TABLE Ferragem (Codigo INTEGER PRIMARY KEY, Bitola DOUBLE, Nome TEXT)";
constexpr int kLinhas = 80;
constexpr int kLonga = 1000;

// `tamanho` characters of `letra`, each hundred stamped with its place: no two overflow pages of it
// hold the same text, nor those of another such name.
std::string Carimbado(std::size_t tamanho, char letra) {
    std::string texto;
    for (std::size_t k = 0; texto.size() < tamanho; ++k) {
        std::string bloco = std::string(1, letra) + std::to_string(k) + ":";
        texto += bloco + std::string(100 - bloco.size(), letra);
    }
    texto.resize(tamanho);
    return texto;
}

// Ferragem in a file of 1 KB pages: short rows, two (10 and 20) whose names run on 30 overflow
// pages, and with `longa` one more (1000) whose name runs on a thousand (a file of a megabyte).
void CriaFerragem(const std::string& arquivo, bool longa) {
    auto d = Database::Create(arquivo);
    d->Execute("PRAGMA page_size = 1024");
    d->Execute(kCriaFerragem);
    d->BeginTransaction();
    for (int i = 1; i <= kLinhas; ++i) {
        std::string nome = "barra " + std::to_string(i);
        if (i == 10 || i == 20) nome = Carimbado(30 * 1020, static_cast<char>('a' + i % 7));
        d->Execute("INSERT INTO Ferragem VALUES (?, ?, ?)", {Value(i), Value(i * 0.5), Value(nome)});
    }
    if (longa) d->Execute("INSERT INTO Ferragem VALUES (?, 1, ?)", {Value(kLonga), Value(Carimbado(1000 * 1020, 'm'))});
    d->Commit();
}

// Each hostile shape, written over the file's bytes, and a row that must come back whole (0: none).
struct Forma {
    const char* nome;
    bool longa;
    std::function<void(std::string&)> molda;
    std::int64_t volta = 0;
};

// A leaf cell of row 99, whose name is "X": bytes that are no cell of the leaf's, laid where a
// pointer may name them. Read as a record, they make a row that is no row of the file.
const std::string kCelulaForjada("\x05\x63\x04\x00\x09\x0F\x58", 7);

// The start of the page that holds `em`.
std::size_t InicioDaPagina(const std::string& b, std::size_t em) { return em / teste::TamanhoPagina(b) * teste::TamanhoPagina(b); }

const Forma kFormas[] = {
    {"every pointer of a leaf at one cell", true,
     [](std::string& b) {
         // The cell of the record of a thousand pages moved to the end of its leaf, and as many
         // pointers as the leaf holds before it, all at it.
         const auto celulas = teste::CelulasDasFolhas(b);
         const auto* alvo = teste::CelulaDaLinha(celulas, kLonga);
         const std::size_t tamanho = teste::TamanhoPagina(b), pagina = alvo->ponteiro / tamanho * tamanho;
         const std::size_t comprimento = alvo->transbordo + 4 - alvo->celula;
         const std::string celula = b.substr(alvo->celula, comprimento);
         const auto onde = static_cast<std::uint32_t>(tamanho - comprimento);
         b.replace(pagina + onde, comprimento, celula);
         const std::uint32_t ponteiros = (onde - 8) / 2;
         teste::PoeNumero(b, pagina + 1, 2, 0); // no free blocks
         teste::PoeNumero(b, pagina + 3, 2, ponteiros);
         teste::PoeNumero(b, pagina + 5, 2, onde);
         b[pagina + 7] = 0;
         for (std::uint32_t k = 0; k < ponteiros; ++k) teste::PoeNumero(b, pagina + 8 + 2 * k, 2, onde);
     }},
    {"two chains sharing pages", false,
     [](std::string& b) {
         const auto celulas = teste::CelulasDasFolhas(b);
         teste::PoeNumero(b, teste::CelulaDaLinha(celulas, 20)->transbordo, 4, teste::CelulaDaLinha(celulas, 10)->primeira);
     }},
    {"a chain of a thousand pages", true, [](std::string&) {}},
    {"a chain that loops", false,
     [](std::string& b) {
         const auto celulas = teste::CelulasDasFolhas(b);
         const auto* c = teste::CelulaDaLinha(celulas, 10);
         const std::size_t tamanho = teste::TamanhoPagina(b);
         const std::uint32_t segunda = teste::Numero(b, (c->primeira - 1) * tamanho, 4);
         teste::PoeNumero(b, (segunda - 1) * tamanho, 4, c->primeira);
     }},
    {"cell pointers past the page", false,
     [](std::string& b) {
         const auto celulas = teste::CelulasDasFolhas(b);
         const std::size_t pagina = teste::CelulaDaLinha(celulas, 40)->ponteiro / teste::TamanhoPagina(b);
         for (const auto& c : celulas)
             if (c.ponteiro / teste::TamanhoPagina(b) == pagina) teste::PoeNumero(b, c.ponteiro, 2, 0xFFF0);
         teste::PoeNumero(b, pagina * teste::TamanhoPagina(b) + 3, 2, 0xFFFF);
     }},
    {"a tree whose rightmost child is its root", false,
     [](std::string& b) {
         const std::size_t tamanho = teste::TamanhoPagina(b);
         // Ferragem's root is the one interior page of the file: its rightmost pointer at itself.
         for (std::size_t p = 1; p * tamanho < b.size(); ++p)
             if (b[p * tamanho] == 0x05) teste::PoeNumero(b, p * tamanho + 8, 4, static_cast<std::uint32_t>(p + 1));
     }},
    {"a pointer into another cell of its leaf", false,
     [](std::string& b) {
         // The forged cell inside row 41's cell, whose record no longer reads whole; row 42's
         // pointer at it.
         const auto celulas = teste::CelulasDasFolhas(b);
         const auto *dentro = teste::CelulaDaLinha(celulas, 41), *ponteiro = teste::CelulaDaLinha(celulas, 42);
         const std::size_t pagina = InicioDaPagina(b, dentro->celula);
         ASSERT_EQ(InicioDaPagina(b, ponteiro->ponteiro), pagina);
         b[dentro->celula + 2] = '\x7F';
         b.replace(dentro->celula + 6, kCelulaForjada.size(), kCelulaForjada);
         teste::PoeNumero(b, ponteiro->ponteiro, 2, static_cast<std::uint32_t>(dentro->celula + 6 - pagina));
     }},
    {"a pointer into the pointers of its leaf", false,
     [](std::string& b) {
         // The forged cell over the last four pointers of row 40's leaf, the one before them at it.
         const auto celulas = teste::CelulasDasFolhas(b);
         const std::size_t pagina = InicioDaPagina(b, teste::CelulaDaLinha(celulas, 40)->ponteiro);
         const std::uint32_t n = teste::Numero(b, pagina + 3, 2);
         ASSERT_GE(n, 6u);
         const std::size_t forjada = pagina + 8 + 2 * (n - 4);
         b.replace(forjada, kCelulaForjada.size(), kCelulaForjada);
         teste::PoeNumero(b, forjada - 2, 2, static_cast<std::uint32_t>(forjada - pagina));
     }},
    {"a length past the largest record whose chain is another's", false,
     [](std::string& b) {
         // Row 9's cell made one of a record of 4 GB that keeps 103 bytes in its leaf (as a leaf of
         // 1 KB pages keeps them at least), its chain the one of row 10, met after it.
         const auto celulas = teste::CelulasDasFolhas(b);
         const auto *celula = teste::CelulaDaLinha(celulas, 9), *dez = teste::CelulaDaLinha(celulas, 10);
         const std::uint64_t comprimento = 103 + 1020ull * (1ull << 22);
         std::string nova;
         for (int deslocamento = 28; deslocamento >= 0; deslocamento -= 7)
             nova += static_cast<char>((comprimento >> deslocamento & 0x7F) | (deslocamento ? 0x80 : 0));
         nova += '\x09';
         nova += std::string(103, '\x01');
         nova += std::string(4, '\0');
         b.replace(celula->celula, nova.size(), nova);
         teste::PoeNumero(b, celula->celula + nova.size() - 4, 4, dez->primeira);
     },
     10},
    {"overlong varints", false,
     [](std::string& b) {
         for (const std::int64_t id : {40, 20}) {
             const auto celulas = teste::CelulasDasFolhas(b);
             const auto* c = teste::CelulaDaLinha(celulas, id);
             for (std::size_t i = 0; i < 9; ++i) b[c->celula + i] = '\xFF';
         }
     }},
};

// What the repair of the file made of it, checked in the child: a repaired file that holds the
// program's table and keeps the damaged file byte for byte as its original, or a refusal in words
// naming Ferragem, the folder as it was; row `volta`, when given, back. Empty when all held.
std::string ReparaEConfere(const Pasta& pasta, const std::string& arquivo, std::int64_t volta) {
    const auto antes = teste::ArquivosDaPasta(pasta.p);
    const Database::RepairSchema esquema{{{"Ferragem", kCriaFerragem}}, {}};
    try {
        Database::RepairReport relatorio;
        if (!Database::Repair(arquivo, esquema, &relatorio)) return "neither repaired nor refused by name";
        if (teste::ConteudoArquivo(relatorio.keptOriginal) != antes.at("d.db")) return "the kept original is not the file";
        auto d = Database::Open(arquivo);
        d->CheckIntegrity();
        for (auto rs = d->OpenSnapshot("SELECT Codigo, Bitola, Nome FROM Ferragem"); !rs->Eof(); rs->MoveNext()) {
            const long long codigo = rs->Long("Codigo");
            const std::string nome = codigo == kLonga                 ? Carimbado(1000 * 1020, 'm')
                                     : codigo == 10 || codigo == 20 ? Carimbado(30 * 1020, static_cast<char>('a' + codigo % 7))
                                                                    : "barra " + std::to_string(codigo);
            if (rs->Text("Nome") != nome) return "row " + std::to_string(codigo) + " is not its own";
        }
        if (volta && d->OpenSnapshot("SELECT count(*) AS n FROM Ferragem WHERE Codigo = " + std::to_string(volta))->Long("n") != 1)
            return "row " + std::to_string(volta) + " not back";
        const long long linhas = d->Count("Ferragem");
        if (linhas < kLinhas && relatorio.IncompleteNames() != std::vector<std::string>{"Ferragem"})
            return std::to_string(linhas) + " rows back, and Ferragem not named";
        return "";
    } catch (const Database::RepairRefused& e) {
        if (e.table != "Ferragem") return "refused naming " + e.table;
        return teste::ArquivosDaPasta(pasta.p) == antes ? "" : "refused, yet the folder changed";
    } catch (const ErroExecucao& e) {
        return "refused without naming Ferragem: " + e.Descricao;
    }
}

} // namespace

TEST(ReparoDeArquivoHostil, CadaFormaEReparadaOuRecusadaPeloNomeDentroDeTempoEMemoriaDoArquivo) {
    for (const auto& forma : kFormas) {
        for (const bool cortada : {false, true}) {
            SCOPED_TRACE(std::string(forma.nome) + (cortada ? ", definition cut short" : ", definition loadable"));
            Pasta pasta;
            const auto arquivo = pasta / "d.db";
            CriaFerragem(arquivo, forma.longa);
            if (cortada) teste::ReescreveEsquema(arquivo, "Ferragem", "CREATE TABLE Ferragem (Codigo INTEGER");
            auto bytes = teste::ConteudoArquivo(arquivo);
            forma.molda(bytes);
            teste::GravaBytes(arquivo, bytes);
            const auto fim = teste::EmProcessoLimitado([&] { return ReparaEConfere(pasta, arquivo, forma.volta); });
            teste::EsperaFimDentroDosLimites(fim);
        }
    }
}

// Every pointer of a leaf (hundreds) at the one cell whose record runs on through a chain of a
// thousand pages: the cell is one record, read once; the bytes the other pointers name are no
// record. The repair brings that record back once, and names the table.
TEST(ReparoDeArquivoHostil, PonteirosNumaCelulaComCadeiaTrazemORegistroUmaVezENomeiamATabela) {
    for (const bool cortada : {false, true}) {
        SCOPED_TRACE(cortada ? "definition cut short" : "definition loadable");
        Pasta pasta;
        const auto arquivo = pasta / "d.db";
        CriaFerragem(arquivo, true);
        if (cortada) teste::ReescreveEsquema(arquivo, "Ferragem", "CREATE TABLE Ferragem (Codigo INTEGER");
        auto bytes = teste::ConteudoArquivo(arquivo);
        kFormas[0].molda(bytes);
        const auto celulas = teste::CelulasDasFolhas(bytes);
        ASSERT_GT(std::count_if(celulas.begin(), celulas.end(), [](const teste::CelulaFolha& c) { return c.id == kLonga; }), 400);
        teste::GravaBytes(arquivo, bytes);
        Database::RepairReport relatorio;
        ASSERT_TRUE(Database::Repair(arquivo, {{{"Ferragem", kCriaFerragem}}, {}}, &relatorio));
        EXPECT_EQ(relatorio.IncompleteNames(), std::vector<std::string>{"Ferragem"});
        auto d = Database::Open(arquivo);
        EXPECT_EQ(d->OpenSnapshot("SELECT count(*) AS n FROM Ferragem WHERE Codigo = 1000 AND length(Nome) = 1020000")->Long("n"), 1);
    }
}

// Four thousand rows of the schema, written by another program, all naming Ferragem's tree, whose
// long row runs on a thousand pages, and a leaf zeroed: the search for the records no tree reaches
// reads each page once, whatever number of rows name it.
TEST(ReparoDeArquivoHostil, MuitasLinhasDoEsquemaNumaArvoreLeemCadaPaginaUmaVez) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    CriaFerragem(arquivo, true);
    teste::ExecutaComoOutroPrograma(
        arquivo, "PRAGMA writable_schema = ON; INSERT INTO sqlite_master SELECT 'table', 'X' || x, 'X' || x, "
                 "(SELECT rootpage FROM sqlite_master WHERE name = 'Ferragem'), 'CREATE TABLE X' || x || ' (a, b, c)' "
                 "FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000) SELECT x FROM c)");
    auto bytes = teste::ConteudoArquivo(arquivo);
    const auto celulas = teste::CelulasDasFolhas(bytes);
    const std::size_t tamanho = teste::TamanhoPagina(bytes);
    const std::size_t folha = teste::CelulaDaLinha(celulas, 40)->celula / tamanho * tamanho;
    bytes.replace(folha, tamanho, tamanho, '\0');
    teste::GravaBytes(arquivo, bytes);
    const auto fim = teste::EmProcessoLimitado([&] { return ReparaEConfere(pasta, arquivo, kLonga); });
    teste::EsperaFimDentroDosLimites(fim);
}
