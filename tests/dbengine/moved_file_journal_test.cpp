// A connection left open on a file that was moved away from its path (a repair keeps the original
// under another name while another file takes its place) never takes the journal that then stands at
// the path for its own: it neither plays it back into its file nor removes it.
#include "base/erro.h"
#include "dbengine/database.h"
#include "support/arquivos_pasta.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace vendrix::db {
namespace {

namespace fs = std::filesystem;

void Cria(const std::string& arquivo, const std::string& texto, int linhas) {
    auto d = Database::Create(arquivo);
    d->Execute("CREATE TABLE T (a INTEGER, b TEXT)");
    d->BeginTransaction();
    for (int i = 0; i < linhas; ++i) d->Execute("INSERT INTO T VALUES (?, ?)", {Value(i), Value(texto)});
    d->Commit();
}

void Executa(sqlite3* h, const char* sql) { ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

// The original is moved to "<file>.bak" under a connection that keeps it open; a new file takes its
// place, and another program's transaction on it is half way: its journal, written without syncs,
// stands whole at the path, its header valid. The connection left open then reads, and writes: it
// reads its own file as it was, its write is refused as one to a file replaced, and the journal and
// both files stay as they were; the other program then commits its transaction.
TEST(MovedFileJournal, AJournalAtTheOldPathIsNeitherPlayedBackNorRemoved) {
    const fs::path pasta = fs::temp_directory_path() / ("vendrix_diario_movido_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const std::string arquivo = (pasta / "banco.mdb").string();
    const std::string guardado = arquivo + ".bak";
    Cria(arquivo, std::string(400, 'o'), 40);
    auto aberto = Database::Open(arquivo);
    ASSERT_EQ(aberto->Count("T"), 40);
    fs::rename(arquivo, guardado);
    Cria(arquivo, std::string(300, 'n'), 60);

    sqlite3* outro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(arquivo.c_str(), &outro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    Executa(outro, "PRAGMA synchronous = OFF");
    Executa(outro, "BEGIN");
    Executa(outro, "UPDATE T SET b = 'trocado'");
    Executa(outro, "DELETE FROM T WHERE a >= 30");
    const fs::path diario = arquivo + "-journal";
    ASSERT_TRUE(fs::exists(diario));
    const std::string diarioAntes = teste::ConteudoArquivo(diario);
    const std::string originalAntes = teste::ConteudoArquivo(guardado);
    ASSERT_GT(diarioAntes.size(), 512u);

    EXPECT_EQ(aberto->Count("T"), 40);
    EXPECT_EQ(aberto->Count("T", Criteria::Equal("b", Value(std::string(400, 'o')))), 40);
    try {
        aberto->Execute("INSERT INTO T VALUES (99, 'x')");
        ADD_FAILURE() << "written into a file moved away";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::ArquivoSubstituido) << e.Descricao;
    }
    aberto.reset();
    EXPECT_TRUE(fs::exists(diario));
    EXPECT_TRUE(teste::ConteudoArquivo(diario) == diarioAntes) << "the journal of the file in place was changed";
    EXPECT_TRUE(teste::ConteudoArquivo(guardado) == originalAntes) << "the original moved away was changed";

    Executa(outro, "COMMIT");
    sqlite3_close(outro);
    EXPECT_FALSE(fs::exists(diario));
    auto novo = Database::Open(arquivo);
    EXPECT_EQ(novo->Count("T"), 30);
    EXPECT_EQ(novo->Count("T", Criteria::Equal("b", Value(std::string("trocado")))), 30);
    novo.reset();
    EXPECT_EQ(Database::Open(guardado)->Count("T"), 40);
    fs::remove_all(pasta);
}

} // namespace
} // namespace vendrix::db
