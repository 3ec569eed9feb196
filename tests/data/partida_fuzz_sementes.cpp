// The seeds of the start-up's fuzz target, written into the folder given: databases the program
// makes (blank, with rows), one read through a write-ahead log with a commit only in its log (its
// log after its pages, as the target lays it out), one whose header says "log" with none beside, the
// one with rows laid out as each form of a repair stopped between its renames, one marked as closed
// in good order whose damage lies past its frame, and one with a leaf of sections no tree reaches.
#include "data/banco_dados.h"
#include "data/decisao_reparo.h"
#include "data/partida_fuzz_disposicao.h"
#include "data/programa.h"
#include "dbengine/database.h"
#include "dbengine/name_collation.h"
#include "dbengine/paginas_hostis.h"
#include "support/arquivos_pasta.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using vendrix::teste::Numero;
using vendrix::teste::TamanhoPagina;

void Executa(sqlite3* h, const char* sql) {
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(h));
        std::exit(1);
    }
}

// A copy of `arquivo` beside it, filled by `enche` through a connection of its own, closed after.
std::string CopiaCheia(const std::string& arquivo, const char* sufixo, const std::function<void(sqlite3*)>& enche) {
    const std::string copia = arquivo + sufixo;
    fs::copy_file(arquivo, copia, fs::copy_options::overwrite_existing);
    sqlite3* h = nullptr;
    sqlite3_open(copia.c_str(), &h);
    vendrix::db::RegisterNameCollation(h);
    enche(h);
    sqlite3_close(h);
    return copia;
}

// The bytes of the file at `copia`, which goes.
std::string Leva(const std::string& copia) {
    std::string conteudo = vendrix::teste::ConteudoArquivo(copia);
    fs::remove(copia);
    return conteudo;
}

// A copy of `arquivo` with three thousand calculations, marked as closed in good order by a checked
// connection, and then a leaf in the middle of the file given a page type no tree has: damage past the
// frame, which the start-up of such a file does not check.
std::string FechadoEmOrdemComDanoNoMeio(const std::string& arquivo) {
    const std::string copia = CopiaCheia(arquivo, ".limite", [](sqlite3* h) {
        Executa(h, "BEGIN");
        for (int i = 0; i < 3000; ++i)
            Executa(h, ("INSERT INTO Calculos (Nome, Obra, Vao) VALUES ('galpao " + std::to_string(i) + "', 'obra', 20)").c_str());
        Executa(h, "COMMIT");
    });
    {
        auto banco = vendrix::db::Database::Open(copia);
        const auto esquema = vendrix::EsquemaDoReparo();
        banco->CheckOnOpen(&esquema);
        banco->MarkClosedCleanly();
        banco->Close();
    }
    std::string conteudo = Leva(copia);
    const std::size_t pagina = TamanhoPagina(conteudo);
    // The first leaf (of a table, 13, or of an index, 10) from the middle page on.
    for (std::size_t p = conteudo.size() / pagina / 2; p < conteudo.size() / pagina; ++p) {
        char& tipo = conteudo[p * pagina];
        if (tipo == 13 || tipo == 10) {
            tipo = 0;
            break;
        }
    }
    return conteudo;
}

// A copy of `arquivo` whose form-work has four hundred sections over several leaves, and then the
// last cell of the sections' root taken away: the leaf it pointed at lies whole where no tree reaches
// it, while the tree reads whole without it and the engine's check of the table finds nothing. Only
// a repair that reads every page brings those sections back.
std::string FolhaForaDaArvore(const std::string& arquivo) {
    std::size_t pagina = 0;
    std::string conteudo = Leva(CopiaCheia(arquivo, ".folha", [&](sqlite3* h) {
        Executa(h, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                   "INSERT INTO Secoes (CodigoPeca, NumeroSecao, TipoSecao, H, B1, B2, BW, Mexivel, Marca) "
                   "SELECT 1, i, 1, 0.5 + i / 1000.0, 0.2, 0.2, 0.1, 0, 0 FROM n");
        sqlite3_stmt* raiz = nullptr;
        sqlite3_prepare_v2(h, "SELECT rootpage FROM sqlite_master WHERE name = 'Secoes'", -1, &raiz, nullptr);
        if (sqlite3_step(raiz) == SQLITE_ROW) pagina = static_cast<std::size_t>(sqlite3_column_int64(raiz, 0));
        sqlite3_finalize(raiz);
    }));
    const std::size_t inicio = (pagina - 1) * TamanhoPagina(conteudo);
    // An interior page of a table (5) with more than one cell.
    if (pagina < 2 || conteudo[inicio] != 5 || conteudo[inicio + 4] < 2) {
        std::fprintf(stderr, "the sections' root is not an interior page of several cells\n");
        std::exit(1);
    }
    // The cell's bytes (its child's number and its key) left as a fragment the header counts, so the
    // page stays as the format allows.
    const std::size_t n = static_cast<unsigned char>(conteudo[inicio + 4]);
    std::size_t celula = inicio + Numero(conteudo, inicio + 12 + 2 * (n - 1), 2) + 4;
    std::size_t bytes = 5;
    while (static_cast<unsigned char>(conteudo[celula++]) & 0x80) ++bytes;
    conteudo[inicio + 7] = static_cast<char>(static_cast<unsigned char>(conteudo[inicio + 7]) + bytes);
    --conteudo[inicio + 4];
    return conteudo;
}

constexpr const char* Linhas = "INSERT INTO Calculos (Nome, Obra, Vao) VALUES ('galpao', 'obra', 20);"
                               "INSERT INTO Elementos (NomePeca, TipoPeca) VALUES ('forma', 1);";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const fs::path saida = argv[1];
    const fs::path pasta = fs::temp_directory_path() / ("vendrix_sementes_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    fs::create_directories(saida);
    const std::string arquivo = (pasta / "Dezavaza.mdb").string();
    vendrix::DialogosRoteirizados dialogos;
    vendrix::ContextoBase ctx;
    ctx.CaminhoPrograma = pasta.string() + "/";
    ctx.dialogos = &dialogos;
    if (!vendrix::CriaBancoDados(ctx, arquivo)) return 1;
    const auto grava = [&](const char* nome, const std::string& conteudo) {
        std::ofstream(saida / nome, std::ios::binary) << conteudo;
    };
    using vendrix::teste::ConteudoArquivo;
    grava("em_branco", ConteudoArquivo(arquivo));

    // The program's indexes order names by its own collation.
    sqlite3* h = nullptr;
    sqlite3_open(arquivo.c_str(), &h);
    vendrix::db::RegisterNameCollation(h);
    Executa(h, Linhas);
    sqlite3_close(h);
    grava("com_linhas", ConteudoArquivo(arquivo));
    // The same file as a stopped repair's original, in each form the target lays out.
    using vendrix::teste::FormaDaDisposicao;
    const std::pair<const char*, FormaDaDisposicao> formas[] = {
        {"reparo_parado", FormaDaDisposicao::RelatorioDoReparo},
        {"reparo_parado_relatorio_escrito", FormaDaDisposicao::RelatorioDaEntrada},
        {"reparo_parado_copia_antiga", FormaDaDisposicao::CopiaAntiga},
        {"reparo_parado_copia_danificada", FormaDaDisposicao::CopiaDanificada}};
    for (const auto& [nome, forma] : formas) {
        std::string semente = ConteudoArquivo(arquivo);
        semente[vendrix::teste::ByteDaDisposicao] = static_cast<char>(forma);
        // Report rows past the pages: a short table with and without what it had, and a table of
        // another program's.
        if (forma == FormaDaDisposicao::RelatorioDaEntrada)
            semente += "incompleta\tCalculos\t285/300\nincompleta\tSecoes\t12\ndesconhecida\tOutra\t\n";
        grava(nome, semente);
    }
    grava("fechado_em_ordem_dano_no_meio", FechadoEmOrdemComDanoNoMeio(arquivo));
    grava("folha_fora_da_arvore", FolhaForaDaArvore(arquivo));

    // A commit only in the log: the file and its log taken while the connection keeps them.
    sqlite3_open(arquivo.c_str(), &h);
    vendrix::db::RegisterNameCollation(h);
    Executa(h, "PRAGMA journal_mode = WAL");
    Executa(h, "PRAGMA wal_autocheckpoint = 0");
    Executa(h, "UPDATE Calculos SET Vao = 25");
    grava("com_log", ConteudoArquivo(arquivo) + ConteudoArquivo(arquivo + "-wal"));
    sqlite3_close(h);
    // Closed: the log played into the file, which still says "log".
    grava("diz_log_sem_log", ConteudoArquivo(arquivo));
    fs::remove_all(pasta);
    return 0;
}
