// The disk layer under the program's connections, each of its two answers to a read the disk refused
// on its own: the engine's statement sees the disk's input/output error with its cause, and a report
// of damage on a connection whose read the disk refused is the disk's error. The cause it keeps of
// a sync the disk refused as a commit ends, which the engine itself does not keep. And a log beside
// the file that the disk will not open is the disk's failed open, never a file taken up read-only.
#include "base/erro.h"
#include "base/erro_disco.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/falha_leitura.h"
#include "support/falha_sistema.h"
#include "support/outro_programa_sql.h"
#include "support/recusa_arquivos.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <unistd.h>

namespace vendrix::db {
namespace {

namespace fs = std::filesystem;

struct CamadaDisco : ::testing::Test {
    fs::path pasta = fs::temp_directory_path() / ("vendrix_disco_" + std::to_string(::getpid()));
    std::string arquivo = (pasta / "d.db").string();
    long long raiz = 0, pagina = 0;

    void SetUp() override {
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        auto d = Database::Create(arquivo);
        d->Execute("CREATE TABLE T (a INTEGER, b TEXT)");
        d->BeginTransaction();
        for (int i = 0; i < 100; ++i) d->Execute("INSERT INTO T VALUES (?, ?)", {Value(i), Value(std::string(200, 'x'))});
        d->Commit();
        raiz = d->OpenSnapshot("SELECT rootpage FROM sqlite_master WHERE name = 'T'")->Long("rootpage");
        pagina = d->OpenSnapshot("SELECT page_size FROM pragma_page_size")->Long("page_size");
    }
    void TearDown() override { fs::remove_all(pasta); }

    // The first step of a count of T on `d`'s connection while the disk refuses the read of T's root
    // page with `codigo`; the statement is left as the engine left it.
    int ContaComLeituraRecusada(Database& d, int codigo) {
        teste::FalhaNaLeitura falha("d.db", {teste::FalhaNaLeitura::Nenhuma, (raiz - 1) * pagina}, codigo);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(d.Handle(), "SELECT count(*) FROM T", -1, &st, nullptr), SQLITE_OK);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        EXPECT_EQ(falha.Recusadas(), 1);
        return rc;
    }
};

// The error ThrowSqlite raises for result `rc` on `d`'s connection.
ErroExecucao ErroDoMotor(Database& d, int rc) {
    try {
        ThrowSqlite(d.Handle(), rc, "T");
    } catch (const ErroExecucao& e) {
        return e;
    }
    return ErroExecucao(0, "nenhum");
}

// The system's own layer answers some refusals (an input/output error among them) as a damaged file;
// through the program's layer the statement sees a read error, with the system's cause.
TEST_F(CamadaDisco, AReadTheDiskRefusesReachesTheStatementAsAReadErrorWithItsCause) {
    for (const int codigo : {EIO, ENXIO, EACCES}) {
        SCOPED_TRACE(codigo);
        auto d = Database::Open(arquivo);
        const int rc = ContaComLeituraRecusada(*d, codigo);
        EXPECT_EQ(rc, SQLITE_IOERR);
        EXPECT_EQ(sqlite3_extended_errcode(d->Handle()), SQLITE_IOERR_READ);
        EXPECT_EQ(sqlite3_system_errno(d->Handle()), codigo);
        // Read again, the file is whole.
        EXPECT_EQ(d->Count("T"), 100);
    }
}

// Whatever the engine says of what it could not read after the disk refused a read, damage or a file
// that is no database, is the disk's error with the cause of that read; a report of damage with no
// read refused stays damage.
TEST_F(CamadaDisco, DamageReportedAfterARefusedReadIsTheDisksError) {
    for (const int relatado : {SQLITE_CORRUPT, SQLITE_NOTADB}) {
        SCOPED_TRACE(relatado);
        auto d = Database::Open(arquivo);
        ASSERT_EQ(ContaComLeituraRecusada(*d, ENXIO), SQLITE_IOERR);
        const ErroExecucao erro = ErroDoMotor(*d, relatado);
        EXPECT_EQ(erro.Numero, NumeroErro::ErroDisco);
        EXPECT_EQ(erro.Descricao, ErroDoDisco(ENXIO).Descricao);
        // The refused read is told once: a later report of damage is damage.
        EXPECT_EQ(ErroDoMotor(*d, relatado).Numero, NumeroErro::ArquivoDanificado);
    }
}

// A sync the disk refuses as a commit ends (a full disk found only then): the engine reports an
// input/output error without the cause; the disk layer kept it, and the error says it, in the words
// of its kind. The transaction is not committed, and the connection writes again once the disk does.
TEST_F(CamadaDisco, ASyncRefusedAsTheCommitEndsIsToldWithTheCauseTheDiskLayerKept) {
    struct Caso {
        int codigo;
        std::string texto;
    };
    const Caso casos[] = {
        {ENOSPC, "O disco está cheio."},
        {EDQUOT, "O disco está cheio."},
        {EROFS, "O disco só permite leitura."},
        {EREMOTEIO, "Erro de leitura ou gravação no disco (erro " + std::to_string(EREMOTEIO) + " do sistema)."},
    };
    auto d = Database::Open(arquivo);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        d->BeginTransaction();
        d->Execute("INSERT INTO T VALUES (?, ?)", {Value(1000), Value(std::string("y"))});
        int recusados = 0;
        try {
            teste::DescargaRecusada descarga({"d.db", "d.db-journal"}, c.codigo);
            try {
                d->Commit();
                ADD_FAILURE() << "committed while the disk refused its sync";
            } catch (...) {
                recusados = descarga.Recusados();
                throw;
            }
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, NumeroErro::ErroDisco) << e.Descricao;
            EXPECT_EQ(e.Descricao, c.texto);
        }
        EXPECT_GT(recusados, 0);
        // As the program's transactions end one that failed: the engine may have rolled it back.
        try {
            d->Rollback();
        } catch (const ErroExecucao&) {
        }
        EXPECT_EQ(d->Count("T"), 100);
    }
    d->Execute("INSERT INTO T VALUES (?, ?)", {Value(1000), Value(std::string("y"))});
    EXPECT_EQ(d->Count("T"), 101);
}

// A file another program left in write-ahead-log mode, its last commit copied into the file or still
// in the log beside it, whose log or shared index the disk will not open (the open for writing
// refused, or every open) with a cause other than one that forbids writing: the disk's error with that
// cause, never a file that cannot be written; opened again once the disk lets it, every row is there.
TEST_F(CamadaDisco, ARefusedOpenOfTheLogBesideTheFileIsTheDisksErrorWithItsCause) {
    const std::string modelo = [&] {
        std::ifstream in(arquivo, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    using Operacao = teste::RecusaArquivos::Operacao;
    for (const auto diario : {teste::Diario::EscritaAntecipada, teste::Diario::AindaNoLog})
        for (const char* lado : {"d.db-wal", "d.db-shm"})
            for (const bool todas : {false, true})
                for (const int causa : {EIO, ENOMEM, EOVERFLOW, ELOOP, ENAMETOOLONG}) {
                    SCOPED_TRACE(std::string(diario == teste::Diario::AindaNoLog ? "still in the log, " : "in the file, ") +
                                 lado + (todas ? ", every open, " : ", the open for writing, ") + std::strerror(causa));
                    for (const char* outro : {"-wal", "-shm", "-journal"}) fs::remove(arquivo + outro);
                    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << modelo;
                    teste::ExecutaComoOutroPrograma(arquivo, "INSERT INTO T VALUES (100, 'log')", diario);
                    std::optional<ErroExecucao> erro;
                    int recusadas = 0;
                    {
                        teste::RecusaAberturas escrita({lado}, causa);
                        std::optional<teste::RecusaArquivos> leitura;
                        if (todas) leitura.emplace(std::vector<std::string>{lado}, causa, teste::RecusaArquivos::Sempre, Operacao::Abertura);
                        try {
                            auto d = Database::Open(arquivo);
                            d->CheckOnOpen();
                            d->Execute("INSERT INTO T VALUES (101, 'depois')");
                        } catch (const ErroExecucao& e) {
                            erro = e;
                        }
                        // The log may be refused already to the open's read of it for its copy.
                        recusadas = escrita.Recusadas() + (leitura ? leitura->Recusados() : 0);
                    }
                    EXPECT_GT(recusadas, 0);
                    ASSERT_TRUE(erro) << "the file opened and written with its " << lado << " refused";
                    EXPECT_EQ(erro->Numero, NumeroErro::ErroDisco) << erro->Descricao;
                    EXPECT_EQ(erro->Descricao, ErroDoDisco(causa).Descricao);
                    EXPECT_EQ(Database::Open(arquivo)->Count("T"), 101);
                }
}

} // namespace
} // namespace vendrix::db
