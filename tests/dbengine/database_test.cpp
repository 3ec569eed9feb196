// Opening files: missing, damaged, foreign, read-only, locked; the mark of a file closed in good
// order and the checks that rely on it; stored SQL that never runs; side files, waits for another
// writer, a file replaced under a connection, reads the disk refuses.
#include "dbengine/bancos_teste.h"
#include "base/erro.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/falha_leitura.h"
#include "support/pasta_teste.h"
#include "support/recusa_arquivos.h"
#include "support/sem_privilegio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::db;
namespace fs = std::filesystem;

TEST(Database, NumerosDeErroAoAbrir) {
    Pasta pasta;
    EXPECT_EQ(NumeroAoAbrir(pasta / "falta.mdb"), 3024);
    EXPECT_FALSE(fs::exists(pasta / "falta.mdb")) << "opening never creates a file";
    {
        std::ofstream f(pasta / "texto.mdb");
        f << "isto não é um banco de dados, apenas texto qualquer com mais de cem bytes para o cabeçalho ......";
    }
    EXPECT_EQ(NumeroAoAbrir(pasta / "texto.mdb"), 3049);
    fs::create_directories(pasta / "pasta.mdb");
    EXPECT_EQ(NumeroAoAbrir(pasta / "pasta.mdb"), 3043);
    CriaComLinhas(pasta / "bom.mdb", 3);
    EXPECT_EQ(NumeroAoAbrir(pasta / "bom.mdb"), 0);
}

TEST(Database, SomenteLeituraEBloqueado) {
    Pasta pasta;
    CriaComLinhas(pasta / "ro.mdb", 1);
    fs::permissions(pasta / "ro.mdb", fs::perms::owner_read, fs::perm_options::replace);
    teste::SemPrivilegio comoUsuario;
    if (!comoUsuario.PermissoesValem()) GTEST_SKIP() << "root whose rights cannot be set aside ignores file permissions";
    EXPECT_EQ(NumeroAoAbrir(pasta / "ro.mdb"), ErrFileReadOnly);
}

TEST(Database, ArquivoBloqueadoPorOutroPrograma) {
    Pasta pasta;
    CriaComLinhas(pasta / "lock.mdb", 1);
    auto outro = Database::Open(pasta / "lock.mdb");
    outro->Execute("BEGIN EXCLUSIVE");
    EXPECT_EQ(NumeroAoAbrir(pasta / "lock.mdb"), ErrFileInUse);
    outro->Execute("COMMIT");
    EXPECT_EQ(NumeroAoAbrir(pasta / "lock.mdb"), 0);
}

// A schema that cannot be read while another program writes the file is busy, not missing: a
// start-up that took it for missing would repair a sound file.
TEST(Database, EsquemaIlegivelPorOutroProgramaNaoFaltaTabela) {
    Pasta pasta;
    CriaComLinhas(pasta / "ocupado.mdb", 1);
    auto d = Database::Open(pasta / "ocupado.mdb");
    ASSERT_TRUE(d->TableExists("T"));
    auto outro = Database::Open(pasta / "ocupado.mdb");
    outro->Execute("BEGIN EXCLUSIVE");
    outro->Execute("CREATE INDEX IT ON T (a)"); // the schema changes, so it is read again
    for (const auto& pergunta : std::vector<std::function<bool()>>{[&] { return d->TableExists("T"); },
                                                                    [&] { return d->IndexExists("IT"); }}) {
        try {
            pergunta();
            ADD_FAILURE() << "answered while the schema could not be read";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, ErrFileInUse);
        }
    }
    outro->Execute("COMMIT");
    EXPECT_TRUE(d->TableExists("T"));
    EXPECT_TRUE(d->IndexExists("IT"));
    EXPECT_FALSE(d->TableExists("Nenhuma"));
}

namespace {

// A file of three tables and an index, left marked as closed in good order.
void CriaMarcado(const std::string& caminho) {
    CriaComLinhas(caminho, 400);
    auto d = Database::Open(caminho);
    d->Execute("CREATE TABLE U (x INTEGER)");
    d->Execute("CREATE INDEX TPorB ON T (b, a)");
    d->CheckOnOpen();
    d->MarkClosedCleanly();
}

long long Numero(Database& d, const std::string& sql) { return d.OpenSnapshot(sql)->Long("n"); }

void Escreve(const std::string& caminho, long long onde, const std::string& bytes) {
    std::fstream f(caminho, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(onde));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

TEST(Database, MarcaDeFechamentoEmOrdem) {
    Pasta pasta;
    const auto arq = pasta / "marca.mdb";
    CriaComLinhas(arq, 3);
    EXPECT_FALSE(AbreLimpo(arq)) << "a file never marked";
    Marca(arq);
    EXPECT_TRUE(AbreLimpo(arq));
    {
        // Only read: the mark stays, and marking again writes nothing.
        auto d = Database::Open(arq);
        d->CheckOnOpen();
        EXPECT_EQ(d->Count("T"), 3);
        const auto antes = fs::last_write_time(arq);
        d->MarkClosedCleanly();
        EXPECT_EQ(fs::last_write_time(arq), antes);
    }
    EXPECT_TRUE(AbreLimpo(arq));
    // Any commit afterwards, by a connection that does not mark the file, undoes the mark.
    Database::Open(arq)->Execute("INSERT INTO T VALUES (9, 'z')");
    EXPECT_FALSE(AbreLimpo(arq));
    {
        auto d = Database::Open(arq);
        d->CheckOnOpen();
        d->BeginTransaction();
        d->Execute("INSERT INTO T VALUES (10, 'z')");
        d->MarkClosedCleanly(); // inside a transaction: not marked, the transaction rolls back at close
    }
    EXPECT_FALSE(AbreLimpo(arq));
    Marca(arq);
    EXPECT_TRUE(AbreLimpo(arq));
    EXPECT_EQ(Database::Open(arq)->Count("T"), 4);
}

// Only a connection whose open was checked vouches for the file: one that was not leaves it as it
// found it, whether it marks at its close or with each commit, and a file whose mark it finds stays
// marked only while nothing is committed.
TEST(Database, SoUmaConexaoVerificadaMarcaOArquivo) {
    Pasta pasta;
    const auto arq = pasta / "sem_verificar.mdb";
    CriaComLinhas(arq, 3);
    {
        auto d = Database::Open(arq);
        EXPECT_EQ(d->Count("T"), 3);
        d->MarkClosedCleanly();
    }
    EXPECT_FALSE(AbreLimpo(arq)) << "marked at the close";
    {
        auto d = Database::Open(arq);
        d->MarkEachCommit(true);
        d->BeginTransaction();
        d->Execute("INSERT INTO T VALUES (4, 'd')");
        d->Commit();
        d->MarkClosedCleanly();
    }
    EXPECT_FALSE(AbreLimpo(arq)) << "marked by its commit";
    {
        auto d = Database::Open(arq);
        d->MarkEachCommit(true);
        d->CheckOnOpen();
        d->BeginTransaction();
        d->Execute("INSERT INTO T VALUES (5, 'e')");
        d->Commit();
    }
    EXPECT_TRUE(AbreLimpo(arq)) << "a checked connection's commit";
    {
        auto d = Database::Open(arq);
        d->Execute("INSERT INTO T VALUES (6, 'f')");
        d->MarkClosedCleanly();
    }
    EXPECT_FALSE(AbreLimpo(arq)) << "an unchecked connection wrote";
}

TEST(Database, EscritaInterrompidaTiraAMarca) {
    Pasta pasta;
    const auto arq = pasta / "interrompida.mdb";
    CriaComLinhas(arq, 50);
    Marca(arq);
    ASSERT_TRUE(AbreLimpo(arq));
    // A program that stops in the middle of a write leaves its journal beside the file.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        auto d = Database::Open(arq);
        d->BeginTransaction();
        d->Execute("UPDATE T SET b = 'novo'");
        std::_Exit(0);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    ASSERT_TRUE(fs::exists(arq + "-journal"));
    auto d = Database::Open(arq);
    EXPECT_FALSE(d->OpenedClean());
    d->CheckOnOpen();
    EXPECT_EQ(d->Count("T", Criteria::Equal("b", "novo")), 0) << "the interrupted write was rolled back";
}

// After an orderly close the frame check alone refuses a file cut short or grown, and one whose
// table or index trees are damaged at their root or at either end.
TEST(Database, VerificacaoDaEstruturaDeArquivoMarcado) {
    Pasta pasta;
    const auto modelo = pasta / "modelo.mdb";
    CriaMarcado(modelo);
    long long pagina = 0, paginas = 0, raizT = 0, raizIndice = 0, raizU = 0;
    {
        auto d = Database::Open(modelo);
        pagina = Numero(*d, "SELECT page_size AS n FROM pragma_page_size");
        paginas = Numero(*d, "SELECT page_count AS n FROM pragma_page_count");
        raizT = Numero(*d, "SELECT rootpage AS n FROM sqlite_master WHERE name = 'T'");
        raizIndice = Numero(*d, "SELECT rootpage AS n FROM sqlite_master WHERE name = 'TPorB'");
        raizU = Numero(*d, "SELECT rootpage AS n FROM sqlite_master WHERE name = 'U'");
    }
    ASSERT_TRUE(AbreLimpo(modelo));
    const std::string lixo(200, '\xAB');
    struct Caso {
        const char* dano;
        std::function<void(const std::string&)> aplica;
    };
    const Caso casos[] = {
        {"cut short by a page", [&](const std::string& a) { fs::resize_file(a, static_cast<std::uintmax_t>((paginas - 1) * pagina)); }},
        {"grown by a page", [&](const std::string& a) { fs::resize_file(a, static_cast<std::uintmax_t>((paginas + 1) * pagina)); }},
        {"table root", [&](const std::string& a) { Escreve(a, (raizT - 1) * pagina + 8, lixo); }},
        {"index root", [&](const std::string& a) { Escreve(a, (raizIndice - 1) * pagina + 8, lixo); }},
        {"empty table root", [&](const std::string& a) { Escreve(a, (raizU - 1) * pagina, lixo); }},
    };
    for (const auto& c : casos) {
        const auto arq = pasta / "copia.mdb";
        fs::copy_file(modelo, arq, fs::copy_options::overwrite_existing);
        c.aplica(arq);
        int numero = 0;
        try {
            auto d = Database::Open(arq);
            EXPECT_TRUE(d->OpenedClean()) << c.dano;
            d->CheckStructure();
        } catch (const ErroExecucao& e) {
            numero = e.Numero;
        }
        EXPECT_EQ(numero, 3049) << c.dano;
    }
    auto d = Database::Open(modelo);
    d->CheckStructure();
}

// A leaf in the middle of a table is read only by the whole check. It runs when the file was not
// closed in good order; a session that meets the damage removes the mark, so the next open runs it.
TEST(Database, DanoNoMeioVistoPelaVerificacaoCompleta) {
    Pasta pasta;
    const auto arq = pasta / "meio.mdb";
    CriaMarcado(arq);
    long long pagina = 0, meio = 0;
    {
        auto d = Database::Open(arq);
        pagina = Numero(*d, "SELECT page_size AS n FROM pragma_page_size");
        // T, made first in a new file, has its root on page 2 and its 20-odd leaves right after it.
        meio = Numero(*d, "SELECT rootpage AS n FROM sqlite_master WHERE name = 'T'") + 10;
    }
    Escreve(arq, (meio - 1) * pagina + 8, std::string(static_cast<std::size_t>(pagina - 8), '\xAB'));
    {
        auto d = Database::Open(arq);
        ASSERT_TRUE(d->OpenedClean());
        d->CheckOnOpen(); // the frame is whole
        EXPECT_THROW(d->Execute("SELECT max(length(b)) FROM T NOT INDEXED"), ErroExecucao);
        d->MarkClosedCleanly();
    }
    int numero = 0;
    try {
        auto d = Database::Open(arq);
        EXPECT_FALSE(d->OpenedClean());
        d->CheckOnOpen();
    } catch (const ErroExecucao& e) {
        numero = e.Numero;
    }
    EXPECT_EQ(numero, 3049);
}

// The first or the last row of a table spilling onto overflow pages: the frame check reads its text
// whole, so a broken link of that chain shows at once.
TEST(Database, VerificacaoDaEstruturaLeOTextoLongoDasPontasInteiro) {
    for (const bool longoPorUltimo : {false, true}) {
        Pasta pasta;
        const auto arq = pasta / "longo.mdb";
        long long pagina = 0, raiz = 0;
        {
            auto d = Database::Create(arq);
            d->Execute("CREATE TABLE V (a INTEGER, b TEXT)");
            pagina = Numero(*d, "SELECT page_size AS n FROM pragma_page_size");
            const std::string longo(static_cast<std::size_t>(pagina * 3), 'x');
            d->Execute("INSERT INTO V VALUES (1, ?)", {Value(longoPorUltimo ? std::string("curto") : longo)});
            d->Execute("INSERT INTO V VALUES (2, ?)", {Value(longoPorUltimo ? longo : std::string("curto"))});
            raiz = Numero(*d, "SELECT rootpage AS n FROM sqlite_master WHERE name = 'V'");
            d->MarkClosedCleanly();
        }
        {
            auto d = Database::Open(arq);
            ASSERT_TRUE(d->OpenedClean());
            d->CheckStructure();
        }
        // The long row's first overflow page follows the table's root; its first word links to the next.
        Escreve(arq, raiz * pagina, std::string("\x7F\xFF\xFF\xFF", 4));
        int numero = 0;
        try {
            auto d = Database::Open(arq);
            ASSERT_TRUE(d->OpenedClean());
            d->CheckOnOpen();
        } catch (const ErroExecucao& e) {
            numero = e.Numero;
        }
        EXPECT_EQ(numero, 3049) << (longoPorUltimo ? "last row" : "first row");
    }
}


// Whatever SQL the file stores, the program's connections run none of it, through a statement or
// a recordset: its triggers never fire and its views are refused. The file still says what it holds.
TEST(Database, OSqlGuardadoNoArquivoNuncaRoda) {
    Pasta pasta;
    const auto arq = pasta / "codigo.mdb";
    CriaComCodigoGuardado(arq);
    auto d = Database::Open(arq);
    EXPECT_EQ(d->StoredCode(), (std::vector<SchemaObject>{{"trigger", "tv"}, {"trigger", "vao"}, {"view", "Resumo"}}));
    d->Execute("UPDATE Padrao SET CalculoEfetuado = 0");
    EXPECT_EQ(d->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Long("CalculoEfetuado"), 0);
    auto padrao = d->OpenTable("Padrao");
    padrao->Edit();
    padrao->SetField("CalculoEfetuado", -1);
    padrao->Update();
    padrao->Edit();
    padrao->SetField("CalculoEfetuado", 0);
    padrao->Update();
    EXPECT_EQ(d->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Long("CalculoEfetuado"), 0);
    EXPECT_DOUBLE_EQ(d->OpenSnapshot("SELECT Vao FROM Calculos")->Double("Vao"), 20);
    EXPECT_THROW(d->OpenSnapshot("SELECT * FROM Resumo"), ErroExecucao);
    // Nor can the program's connection write the schema past the engine.
    d->Execute("PRAGMA writable_schema = ON");
    EXPECT_THROW(d->Execute("UPDATE sqlite_master SET sql = 'x' WHERE name = 'tv'"), ErroExecucao);
}

// A repair makes none of the file's triggers and views, and names them.
TEST(Database, ArquivoAoLadoQueNaoEComumImpedeAAbertura) {
    Pasta pasta;
    const auto arq = pasta / "lado.mdb";
    const auto fora = pasta / "fora";
    CriaComLinhas(arq, 1);
    struct Caso {
        const char* lado;
        std::function<void(const std::string&)> poe;
    };
    const Caso casos[] = {
        {"-journal", [&](const std::string& p) { fs::create_symlink(fora + "/j", p); }},
        {"-journal", [&](const std::string& p) {
             std::ofstream(fora + "/j") << "conteúdo de fora";
             fs::create_symlink(fora + "/j", p);
         }},
        {"-wal", [&](const std::string& p) { fs::create_symlink(fora + "/w", p); }},
        {"-shm", [&](const std::string& p) { fs::create_directory(p); }},
    };
    auto conteudos = [&] {
        std::map<std::string, std::string> c;
        for (const auto& e : fs::directory_iterator(fora)) {
            std::ifstream in(e.path(), std::ios::binary);
            c[e.path().filename()] = {std::istreambuf_iterator<char>(in), {}};
        }
        return c;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lado);
        fs::create_directories(fora);
        const std::string lado = fs::canonical(arq).string() + c.lado;
        c.poe(lado);
        const auto antes = conteudos();
        EXPECT_EQ(Database::UnsafeCompanion(arq), lado);
        try {
            auto d = Database::Open(arq);
            d->Execute("INSERT INTO T VALUES (9, 'x')");
            ADD_FAILURE() << "opened";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, NumeroErro::ArquivoDanificado);
            EXPECT_EQ(e.Descricao, UnsafeCompanionText(lado));
            EXPECT_NE(e.Descricao.find(lado), std::string::npos);
        }
        EXPECT_EQ(conteudos(), antes);
        fs::remove_all(lado);
        fs::remove_all(fora);
        EXPECT_FALSE(Database::UnsafeCompanion(arq));
        EXPECT_EQ(NumeroAoAbrir(arq), 0);
    }
}

// A transaction that reads before it writes, while another program is writing, waits for it as a
// single statement does instead of failing at its first write.
TEST(Database, TransacaoQueLeEDepoisGravaEsperaOutroGravador) {
    Pasta pasta;
    const auto arq = pasta / "dois.mdb";
    CriaComLinhas(arq, 2);
    auto outro = Database::Open(arq);
    outro->Execute("BEGIN IMMEDIATE");
    outro->Execute("UPDATE T SET b = 'outro' WHERE a = 0");
    std::promise<void> esperando;
    auto comecou = esperando.get_future();
    std::thread libera([&] {
        comecou.wait();
        if (!IgnoraFalha([&] { outro->Execute("COMMIT"); })) ADD_FAILURE() << "the other writer could not commit";
    });
    auto d = Database::Open(arq);
    int esperas = 0;
    d->SetBusyWait([&](int) {
        if (esperas++ == 0) esperando.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return esperas < 100000;
    });
    try {
        d->BeginTransaction();
        EXPECT_EQ(d->Count("T"), 2);
        d->Execute("UPDATE T SET b = 'meu' WHERE a = 1");
        d->Commit();
    } catch (const ErroExecucao& e) {
        ADD_FAILURE() << "error " << e.Numero << ": " << e.Descricao;
        IgnoraFalha([&] { d->Rollback(); });
        if (esperas == 0) esperando.set_value();
    }
    libera.join();
    EXPECT_GT(esperas, 0);
    EXPECT_EQ(Nomes(*d, "SELECT b AS name FROM T ORDER BY a"), (std::vector<std::string>{"outro", "meu"}));
}

// A file replaced under an open connection (another program's copy renamed over it, or the file
// removed): the connection's next write says so, not as the disk's error, and reaches neither file.
TEST(Database, ArquivoSubstituidoDepoisDeAbertoDizOQueHouve) {
    struct Caso {
        const char* nome;
        std::function<void(const std::string&)> troca;
    };
    const Caso casos[] = {
        {"another file renamed over it",
         [](const std::string& a) {
             fs::copy_file(a, a + ".outro");
             fs::rename(a + ".outro", a);
         }},
        {"the file removed", [](const std::string& a) { fs::remove(a); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta pasta;
        const auto arq = pasta / "trocado.mdb";
        CriaComLinhas(arq, 3);
        auto d = Database::Open(arq);
        EXPECT_EQ(d->Count("T"), 3);
        c.troca(arq);
        try {
            d->Execute("INSERT INTO T VALUES (9, 'x')");
            ADD_FAILURE() << "written";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, NumeroErro::ArquivoSubstituido);
            EXPECT_EQ(e.Descricao, "O arquivo de banco de dados foi substituído por outro programa depois de aberto; "
                                   "esta gravação não foi feita nele.");
        }
        d->Close();
        if (fs::exists(arq)) { EXPECT_EQ(Database::Open(arq)->Count("T"), 3); }
    }
}

// A read the disk refuses, at the header, at a table's page or in a table's column list, is the
// disk's error with its cause, never a damaged file or a missing table; the file read again is whole.
TEST(Database, AReadTheDiskRefusesIsTheDisksErrorWhereverItFalls) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    CriaComLinhas(arquivo, 100);
    long long raiz = 0, tamanho = 0;
    {
        auto d = Database::Open(arquivo);
        raiz = d->OpenSnapshot("SELECT rootpage FROM sqlite_master WHERE name = 'T'")->Long("rootpage");
        tamanho = d->OpenSnapshot("SELECT page_size FROM pragma_page_size")->Long("page_size");
    }
    struct Caso {
        const char* nome;
        bool aberto; // the fault armed once the file is open, else before its open
        teste::FalhaNaLeitura::Leitura leitura;
        std::function<void(Database&)> passo;
    };
    const Caso casos[] = {
        {"the header", false, {0}, {}},
        {"a table's page", true, {teste::FalhaNaLeitura::Nenhuma, (raiz - 1) * tamanho}, [](Database& d) { d.Count("T"); }},
        {"the column list", true, {0}, [](Database& d) { d.Columns("T"); }},
        {"the integrity check", true, {teste::FalhaNaLeitura::Nenhuma, (raiz - 1) * tamanho}, [](Database& d) { d.CheckIntegrity(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<Database> d;
        if (c.aberto) d = Database::Open(arquivo);
        std::optional<ErroExecucao> erro;
        {
            teste::FalhaNaLeitura falha("d.db", c.leitura);
            erro = ErroDe([&] {
                if (!d) d = Database::Open(arquivo);
                if (c.passo) c.passo(*d);
            });
            EXPECT_EQ(falha.Recusadas(), 1);
        }
        EXPECT_TRUE(erro);
        if (erro) {
            EXPECT_EQ(erro->Numero, NumeroErro::ErroDisco);
            EXPECT_EQ(erro->Descricao, "Erro de leitura ou gravação no disco (erro 5 do sistema).");
        }
        // Read again, the file is whole: the connection goes on, and nothing marks it damaged.
        if (d) {
            EXPECT_EQ(d->Count("T"), 100);
        }
        d.reset();
        EXPECT_EQ(NumeroAoAbrir(arquivo), 0);
    }
}

