// The repair of a damaged file: the original kept aside, the schema given rebuilt and only its
// columns copied, no stored SQL carried over; a repair the disk refuses, one interrupted and
// finished at the next start, a file in write-ahead-log mode, roots exchanged, another table's page.
#include "dbengine/bancos_teste.h"
#include "base/erro.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/arquivos_pasta.h"
#include "support/disco_cheio.h"
#include "support/falha_exame.h"
#include "support/falha_leitura.h"
#include "support/mudado_por_ultimo.h"
#include "support/outro_programa_sql.h"
#include "support/pasta_teste.h"
#include "support/recusa_arquivos.h"
#include "support/sem_privilegio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::db;
namespace fs = std::filesystem;

TEST(Database, ReparoDeArquivoDanificadoGuardaOOriginal) {
    Pasta pasta;
    const auto arq = pasta / "dano.mdb";
    CriaComLinhas(arq, 400);
    {
        // Overwrite some pages in the middle of the table.
        std::fstream f(arq, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 * 6);
        std::string lixo(4096 * 3, '\xAB');
        f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
    }
    EXPECT_EQ(NumeroAoAbrir(arq), 3049);
    ASSERT_TRUE(Database::Repair(arq, {{{"T", kCriaT}}, {}}));
    EXPECT_TRUE(fs::exists(arq + ".bak"));
    EXPECT_EQ(NumeroAoAbrir(arq), 0);
    auto d = Database::Open(arq);
    EXPECT_GT(d->Count("T"), 0);
}

TEST(Database, ReparoNaoReutilizaNumerosDeContador) {
    Pasta pasta;
    const auto arq = pasta / "contador.mdb";
    const std::string criaC = "CREATE TABLE C ([Codigo] INTEGER PRIMARY KEY AUTOINCREMENT, [Nome] TEXT)";
    {
        auto d = Database::Create(arq);
        d->Execute(criaC);
        for (int i = 0; i < 3; ++i) d->Execute("INSERT INTO C (Nome) VALUES ('x')");
        d->Execute("DELETE FROM C WHERE Codigo = 3");
    }
    ASSERT_TRUE(Database::Repair(arq, {{{"C", criaC}}, {}}));
    auto d = Database::Open(arq);
    auto rs = d->OpenTable("C");
    rs->AddNew();
    EXPECT_EQ(rs->Long("Codigo"), 4) << "the number of a deleted row is not given again after a repair";
}

TEST(Database, ReparoSemNadaLegivelDeixaOArquivo) {
    Pasta pasta;
    const auto arq = pasta / "lixo.mdb";
    {
        std::ofstream f(arq, std::ios::binary);
        f << std::string(8192, '\x11');
    }
    EXPECT_FALSE(Database::Repair(arq, {{{"T", kCriaT}}, {}}));
    EXPECT_TRUE(fs::exists(arq));
    EXPECT_FALSE(fs::exists(arq + ".bak"));
}

TEST(Database, ReparoDeArquivoSemNenhumaTabelaDoEsquemaDeixaOArquivo) {
    Pasta pasta;
    const auto arq = pasta / "outro.mdb";
    Database::Create(arq)->Execute("CREATE TABLE Outra (x INTEGER)");
    EXPECT_FALSE(Database::Repair(arq, {{{"T", kCriaT}}, {}}));
    EXPECT_TRUE(Database::Open(arq)->TableExists("Outra"));
    EXPECT_FALSE(fs::exists(arq + ".bak"));
}

// The rebuilt file holds the schema's tables, columns and indexes and nothing else: a table the file
// lacks comes back empty, a column the file lacks takes its default, and both are told as not wholly
// recovered; tables and columns the schema does not hold stay in the original only.
TEST(Database, ReparoRefazOEsquemaDadoECopiaSoSuasColunas) {
    Pasta pasta;
    const auto arq = pasta / "esquema.mdb";
    {
        auto d = Database::Create(arq);
        d->Execute("CREATE TABLE t (A INTEGER, b TEXT, sobra TEXT)");
        d->Execute("CREATE TABLE V (p INTEGER)");
        d->Execute("CREATE TABLE W (z INTEGER)");
        d->Execute("CREATE VIEW Visao AS SELECT * FROM t");
        for (int i = 0; i < 3; ++i)
            d->Execute("INSERT INTO t VALUES (?, 'b', 'sobra')", {Value(i)});
        d->Execute("INSERT INTO V VALUES (5)");
        d->Execute("INSERT INTO W VALUES (9)");
    }
    const Database::RepairSchema esquema{{{"T", kCriaT},
                                          {"U", "CREATE TABLE U (x INTEGER)"},
                                          {"V", "CREATE TABLE V (p INTEGER, q TEXT DEFAULT 'nada')"}},
                                         {"CREATE INDEX TPorA ON T (a)"}};
    Database::RepairReport relatorio;
    ASSERT_TRUE(Database::Repair(arq, esquema, &relatorio));
    EXPECT_EQ(relatorio.keptOriginal, arq + ".bak");
    EXPECT_EQ(relatorio.IncompleteNames(), (std::vector<std::string>{"U", "V"}));
    EXPECT_EQ(relatorio.unknownTables, (std::vector<std::string>{"W"}));
    auto d = Database::Open(arq);
    EXPECT_EQ(Nomes(*d, "SELECT name FROM sqlite_master ORDER BY name"),
              (std::vector<std::string>{"T", "TPorA", "U", "V"}));
    EXPECT_EQ(d->Columns("T"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d->Count("T"), 3);
    EXPECT_EQ(d->Count("U"), 0);
    auto v = d->OpenTable("V");
    EXPECT_EQ(v->Long("p"), 5);
    EXPECT_EQ(v->Text("q"), "nada");
}

// A table of records the program makes again by itself is rebuilt empty, whether the file held it
// (with rows) or not, and is told neither as lost nor as foreign.
TEST(Database, ReparoRefazVaziaUmaTabelaQueOProgramaRefazSemContarComoPerda) {
    Pasta pasta;
    const auto arq = pasta / "refeita.mdb";
    {
        auto d = Database::Create(arq);
        d->Execute(kCriaT);
        d->Execute("CREATE TABLE R (x INTEGER)");
        d->Execute("INSERT INTO T VALUES (1, 'b')");
        d->Execute("INSERT INTO R VALUES (7)");
    }
    Database::RepairSchema esquema{{{"T", kCriaT}}, {}};
    esquema.tables.push_back({"R", "CREATE TABLE R (x INTEGER)", false});
    esquema.tables.push_back({"S", "CREATE TABLE S (y INTEGER)", false});
    Database::RepairReport relatorio;
    ASSERT_TRUE(Database::Repair(arq, esquema, &relatorio));
    EXPECT_TRUE(relatorio.incompleteTables.empty());
    EXPECT_TRUE(relatorio.unknownTables.empty());
    auto d = Database::Open(arq);
    EXPECT_EQ(d->Count("T"), 1);
    EXPECT_EQ(d->Count("R"), 0);
    EXPECT_TRUE(d->TableExists("S"));
}

// Schema entries may carry more statements after their CREATE (the engine compiles only the first
// when it opens the file). None of them runs at a repair, whether on a table of the schema, one the
// schema does not hold, or an index.
TEST(Database, ReparoNaoExecutaSqlGuardadoNoArquivo) {
    Pasta pasta;
    const auto fora = pasta / "fora.db";
    const std::string alcanca =
        "; ATTACH DATABASE '" + fora + "' AS p; CREATE TABLE p.owned (x); INSERT INTO p.owned VALUES (1)";
    struct Caso {
        const char* nome;
        const char* sql;
    };
    for (const Caso& c : {Caso{"T", "CREATE TABLE T (a INTEGER, b TEXT)"}, Caso{"Zz", "CREATE TABLE Zz (x INTEGER)"},
                          Caso{"TPorB", "CREATE INDEX TPorB ON T (b)"}}) {
        const auto arq = (pasta.p / (std::string(c.nome) + ".mdb")).string();
        CriaComLinhas(arq, 3);
        {
            auto d = Database::Open(arq);
            d->Execute("CREATE TABLE Zz (x INTEGER)");
            d->Execute("CREATE INDEX TPorB ON T (b)");
        }
        teste::ReescreveEsquema(arq, c.nome, c.sql + alcanca);
        ASSERT_EQ(NumeroAoAbrir(arq), 0) << c.nome;
        Database::RepairReport relatorio;
        ASSERT_TRUE(Database::Repair(arq, {{{"T", kCriaT}}, {}}, &relatorio)) << c.nome;
        EXPECT_FALSE(fs::exists(fora)) << c.nome;
        EXPECT_EQ(relatorio.unknownTables, std::vector<std::string>{"Zz"}) << c.nome;
        auto d = Database::Open(arq);
        EXPECT_EQ(Nomes(*d, "SELECT name FROM sqlite_master ORDER BY name"), std::vector<std::string>{"T"}) << c.nome;
        EXPECT_EQ(d->Count("T"), 3) << c.nome;
    }
}

TEST(Database, ReparoNaoLevaGatilhosNemVisoes) {
    Pasta pasta;
    const auto arq = pasta / "codigo.mdb";
    CriaComCodigoGuardado(arq);
    Database::RepairReport relatorio;
    ASSERT_TRUE(Database::Repair(arq,
                                 {{{"Padrao", "CREATE TABLE Padrao (CalculoEfetuado INTEGER)"},
                                   {"Calculos", "CREATE TABLE Calculos (Vao REAL)"}},
                                  {}},
                                 &relatorio));
    EXPECT_EQ(relatorio.storedCode,
              (std::vector<SchemaObject>{{"trigger", "tv"}, {"trigger", "vao"}, {"view", "Resumo"}}));
    EXPECT_TRUE(relatorio.incompleteTables.empty());
    auto d = Database::Open(arq);
    EXPECT_TRUE(d->StoredCode().empty());
    EXPECT_EQ(Nomes(*d, "SELECT name FROM sqlite_master ORDER BY name"), (std::vector<std::string>{"Calculos", "Padrao"}));
    EXPECT_EQ(d->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Long("CalculoEfetuado"), -1);
    EXPECT_EQ(Database::Open(arq + ".bak")->StoredCode().size(), 3u);
}

// The engine's side files are never followed: a journal, log or shared-memory file that stands
// beside the database as a link (dangling or not) or a folder keeps the file from being opened at
// all, with a message that names it, and nothing is made where the link leads.
namespace {
const char* const kLeituraRecusada = "Erro de leitura ou gravação no disco (erro 5 do sistema).";

// A sound file of 400 rows that holds a trigger, which a repair rebuilds without; its schema.
Database::RepairSchema CriaSaoComGatilho(const std::string& arquivo) {
    CriaComLinhas(arquivo, 400);
    teste::ExecutaComoOutroPrograma(arquivo, "CREATE TRIGGER g AFTER UPDATE ON T BEGIN SELECT 1; END");
    return {{{"T", kCriaT}}, {}};
}
} // namespace

// A repair of a sound file (one that holds what the program's schema does not is repaired so) with
// each of its reads of the file refused by the disk in turn: the survey of its schema, the walk of
// its trees, the copy of its rows, its counters. Each is the disk's error with its cause: the file
// stays as it was, byte for byte, and no copy is left beside it.
TEST(Database, UmReparoQueODiscoRecusaEDoDiscoEDeixaOArquivo) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    const auto esquema = CriaSaoComGatilho(arquivo);
    const auto antes = teste::ArquivosDaPasta(pasta.p);
    int leituras = 0;
    {
        teste::FalhaNaLeitura contagem("d.db");
        Database::RepairReport relatorio;
        ASSERT_TRUE(Database::Repair(arquivo, esquema, &relatorio));
        EXPECT_TRUE(relatorio.incompleteTables.empty());
        leituras = contagem.Lidas();
    }
    EXPECT_EQ(Database::Open(arquivo)->Count("T"), 400);
    EXPECT_GT(leituras, 40);
    struct Caso {
        std::string nome;
        std::function<void()> falha; // arms the fault and runs the repair
        std::string erro;
    };
    std::vector<Caso> casos;
    for (int n = 0; n < leituras; ++n)
        casos.push_back({"read " + std::to_string(n), [&, n] {
                             teste::FalhaNaLeitura falha("d.db", {n});
                             Database::Repair(arquivo, esquema);
                         },
                         kLeituraRecusada});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::RestauraPasta(pasta.p, antes);
        const auto erro = ErroDe(c.falha);
        EXPECT_TRUE(erro);
        if (erro) {
            EXPECT_EQ(erro->Numero, NumeroErro::ErroDisco);
            EXPECT_EQ(erro->Descricao, c.erro);
        }
        EXPECT_TRUE(teste::ArquivosDaPasta(pasta.p) == antes);
    }
}

// A repair a stop left between its renames, finished with each read of the rebuilt copy (its
// check) or of the kept original (what stayed in it alone) refused by the disk in turn: the disk's
// error, and nothing moved.
TEST(Database, ConclusaoDeReparoInterrompidoQueODiscoRecusaNaoMoveNada) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    const auto esquema = CriaSaoComGatilho(arquivo);
    ASSERT_TRUE(Database::Repair(arquivo, esquema));
    fs::rename(arquivo, arquivo + ".reparo");
    const auto antes = teste::ArquivosDaPasta(pasta.p);
    for (const char* lido : {"d.db.reparo", "d.db.bak"}) {
        teste::RestauraPasta(pasta.p, antes);
        int leituras = 0;
        {
            teste::FalhaNaLeitura contagem(lido);
            const auto concluido = Database::FinishInterruptedRepair(arquivo, esquema);
            ASSERT_TRUE(concluido && concluido->finished);
            EXPECT_TRUE(concluido->report.incompleteTables.empty());
            leituras = contagem.Lidas();
        }
        EXPECT_GT(leituras, 5) << lido;
        int recusados = 0;
        for (int n = 0; n < leituras; ++n) {
            SCOPED_TRACE(std::string(lido) + ", read " + std::to_string(n));
            teste::RestauraPasta(pasta.p, antes);
            std::optional<ErroExecucao> erro;
            std::optional<Database::InterruptedRepair> concluido;
            {
                teste::FalhaNaLeitura falha(lido, {n});
                erro = ErroDe([&] { concluido = Database::FinishInterruptedRepair(arquivo, esquema); });
                EXPECT_EQ(falha.Recusadas(), 1);
            }
            if (erro) {
                ++recusados;
                EXPECT_EQ(erro->Numero, NumeroErro::ErroDisco);
                EXPECT_EQ(erro->Descricao, kLeituraRecusada);
                EXPECT_TRUE(teste::ArquivosDaPasta(pasta.p) == antes);
            } else {
                // A read the engine made again, whole: the copy was checked all the same.
                EXPECT_TRUE(concluido && concluido->finished && concluido->report.incompleteTables.empty());
                EXPECT_FALSE(fs::exists(arquivo + ".reparo"));
            }
        }
        EXPECT_GT(recusados, leituras / 2) << lido;
    }
}

// A repair a stop left between its renames, from a time when the rebuilt copy carried no report,
// whose kept original can no longer be read as a database: what stayed in it alone cannot be read
// again, so every table is named with the rows the copy holds, never vouched for.
TEST(Database, ConclusaoSemRelatorioQueNaoReleOOriginalNomeiaCadaTabela) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    const auto esquema = CriaSaoComGatilho(arquivo);
    ASSERT_TRUE(Database::Repair(arquivo, esquema));
    fs::rename(arquivo, arquivo + ".reparo");
    std::ofstream(arquivo + ".bak", std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
    const auto concluido = Database::FinishInterruptedRepair(arquivo, esquema);
    ASSERT_TRUE(concluido && concluido->finished);
    ASSERT_EQ(concluido->report.incompleteTables.size(), 1u);
    const auto& t = concluido->report.incompleteTables[0];
    EXPECT_EQ(t.name, "T");
    EXPECT_EQ(t.rows, std::optional<std::uint64_t>(400));
    EXPECT_EQ(t.had, std::nullopt);
}

namespace {

// Two repairs of one file, the second stopped between its renames: the first's original in
// d.db.bak, the second's, with the row added between the two, in d.db.bak2, and the second's whole
// rebuilt copy beside them. Its schema.
Database::RepairSchema DoisReparosOSegundoInterrompido(const std::string& arquivo) {
    const auto esquema = CriaSaoComGatilho(arquivo);
    EXPECT_TRUE(Database::Repair(arquivo, esquema));
    Database::Open(arquivo)->Execute("INSERT INTO T VALUES (400, 'entre os reparos')");
    teste::ExecutaComoOutroPrograma(arquivo, "CREATE TRIGGER g AFTER UPDATE ON T BEGIN SELECT 1; END");
    EXPECT_TRUE(Database::Repair(arquivo, esquema));
    fs::rename(arquivo, arquivo + ".reparo");
    return esquema;
}
} // namespace

// A repair stopped between its renames after an earlier one: the folder copied with cp -a, the
// earlier original written last, or that original merely touched, so it is the last changed. The
// finishing takes the original the copy goes with, the one with the work done between the two
// repairs: the whole copy goes in place and its original is named; a copy not whole gives way to
// that original. The earlier original stays as it was.
TEST(Database, ConclusaoDeReparoInterrompidoTomaOOriginalDaCopia) {
    for (const auto mudanca : {teste::Mudanca::PastaCopiadaComCpA, teste::Mudanca::ArquivoTocado})
        for (const bool inteira : {true, false}) {
            SCOPED_TRACE(std::string(teste::NomeDa(mudanca)) + (inteira ? ", the copy whole" : ", the copy not whole"));
            Pasta pasta;
            const auto arquivo = pasta / "d.db";
            const auto esquema = DoisReparosOSegundoInterrompido(arquivo);
            const std::string anterior = arquivo + ".bak", seu = arquivo + ".bak2", copia = arquivo + ".reparo";
            if (!inteira) fs::resize_file(copia, fs::file_size(copia) / 2);
            const auto antes = teste::ArquivosDaPasta(pasta.p);
            teste::MudaPorUltimo(mudanca, pasta.p, "d.db.bak");
            ASSERT_TRUE(teste::ArquivosDaPasta(pasta.p) == antes);
            const auto deixado = Database::RepairLeftBehind(arquivo);
            ASSERT_TRUE(deixado);
            EXPECT_EQ(deixado->keptOriginal, seu);
            const auto concluido = Database::FinishInterruptedRepair(arquivo, esquema);
            ASSERT_TRUE(concluido);
            EXPECT_EQ(concluido->finished, inteira);
            EXPECT_EQ(concluido->keptOriginal, seu);
            if (inteira) {
                EXPECT_EQ(concluido->report.keptOriginal, seu);
                EXPECT_TRUE(teste::ConteudoArquivo(arquivo) == antes.at("d.db.reparo"));
                EXPECT_TRUE(teste::ConteudoArquivo(seu) == antes.at("d.db.bak2"));
            } else {
                EXPECT_TRUE(teste::ConteudoArquivo(arquivo) == antes.at("d.db.bak2"));
                EXPECT_FALSE(fs::exists(seu));
            }
            EXPECT_EQ(Database::Open(arquivo)->Count("T"), 401);
            EXPECT_TRUE(teste::ConteudoArquivo(anterior) == antes.at("d.db.bak"));
            EXPECT_FALSE(fs::exists(copia));
        }
}

// Where a stopped repair's copy cannot be paired with an original kept beside it (the one it names
// gone, or a link at its name; a copy of an earlier version, which names
// none, beside more than one original), the finishing moves nothing, and the look says which
// originals lie there. An earlier version's copy beside a lone original is that original's.
TEST(Database, ReparoInterrompidoCujoOriginalNaoSeSabeNaoMoveNada) {
    struct Caso {
        const char* nome;
        std::function<void(const std::string& arquivo)> prepara;
        std::vector<std::string> guardados; // the kept originals named, as suffixes of the file's name
        const char* seu;                    // the original taken, when one is
    };
    auto deVersaoAnterior = [](const std::string& arquivo) {
        fs::remove(arquivo + ".reparo");
        CriaComLinhas(arquivo + ".reparo", 3);
    };
    const Caso casos[] = {
        {"the original it names gone", [](const std::string& a) { fs::remove(a + ".bak2"); }, {".bak"}, nullptr},
        {"a link at the name of the original it names",
         [](const std::string& a) {
             fs::remove(a + ".bak2");
             fs::create_symlink(fs::path(a + ".bak").filename(), a + ".bak2");
         },
         {".bak"}, nullptr},
        {"the original it names gone, and no other", [](const std::string& a) { fs::remove(a + ".bak2"); fs::remove(a + ".bak"); },
         {}, nullptr},
        {"an earlier version's copy beside two originals", deVersaoAnterior, {".bak", ".bak2"}, nullptr},
        {"an earlier version's copy beside one original",
         [&](const std::string& a) {
             deVersaoAnterior(a);
             fs::remove(a + ".bak");
         },
         {}, ".bak2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta pasta;
        const auto arquivo = pasta / "d.db";
        const auto esquema = DoisReparosOSegundoInterrompido(arquivo);
        c.prepara(arquivo);
        const auto antes = teste::ArquivosDaPasta(pasta.p);
        const auto deixado = Database::RepairLeftBehind(arquivo);
        ASSERT_TRUE(deixado);
        EXPECT_EQ(deixado->copy, arquivo + ".reparo");
        std::vector<std::string> guardados;
        for (const auto& g : c.guardados) guardados.push_back(arquivo + g);
        EXPECT_EQ(deixado->unpaired, guardados);
        const auto concluido = Database::FinishInterruptedRepair(arquivo, esquema);
        if (c.seu) {
            EXPECT_EQ(deixado->keptOriginal, arquivo + c.seu);
            EXPECT_TRUE(concluido && concluido->finished && concluido->keptOriginal == arquivo + c.seu);
            EXPECT_EQ(Database::Open(arquivo)->Count("T"), 3);
        } else {
            EXPECT_EQ(deixado->keptOriginal, "");
            EXPECT_FALSE(concluido);
            EXPECT_TRUE(teste::ArquivosDaPasta(pasta.p) == antes);
        }
    }
}

// The next free name for the original, with a look at a kept original's name the disk refuses:
// each of the names up to the first free one, beside one and beside two earlier originals. The
// disk's error, and nothing moves: a name the disk would not let be looked at may hold an earlier
// original, which the repair would put its own over.
TEST(Database, UmNomeDeOriginalQueODiscoNaoDeixaOlharNaoETomadoPorLivre) {
    for (const int anteriores : {1, 2})
        for (int recusado = 1; recusado <= anteriores + 1; ++recusado) {
            const std::string nome = "d.db.bak" + (recusado == 1 ? std::string() : std::to_string(recusado));
            SCOPED_TRACE(std::to_string(anteriores) + " earlier, the look at " + nome + " refused");
            Pasta pasta;
            const auto arquivo = pasta / "d.db";
            const auto esquema = CriaSaoComGatilho(arquivo);
            for (int n = 1; n <= anteriores; ++n)
                std::ofstream(arquivo + ".bak" + (n == 1 ? std::string() : std::to_string(n))) << "anterior " << n;
            const auto antes = teste::ArquivosDaPasta(pasta.p);
            std::optional<ErroExecucao> erro;
            {
                teste::ExameRecusado exame({nome}, EIO, teste::ExameRecusado::Por::Caminho);
                erro = ErroDe([&] { Database::Repair(arquivo, esquema); });
                EXPECT_GT(exame.Recusados(), 0);
            }
            EXPECT_TRUE(erro);
            if (erro) {
                EXPECT_EQ(erro->Numero, NumeroErro::ErroDisco);
                EXPECT_EQ(erro->Descricao, kLeituraRecusada);
            }
            EXPECT_TRUE(teste::ArquivosDaPasta(pasta.p) == antes);
        }
}

// A file another program left in write-ahead-log mode, marked as closed in good order before, its
// last commit copied into the file or still in the log beside it: the open reads it through a private
// copy, checked whole, the file and its log untouched; once the check is through, the original is
// put back in the rollback journal with every committed row, the log gone; marked again, it opens as
// clean as any other file.
TEST(Database, ArquivoEmModoDeLogVoltaAoDiarioDoPrograma) {
    for (const auto diario : {teste::Diario::EscritaAntecipada, teste::Diario::AindaNoLog}) {
        SCOPED_TRACE(static_cast<int>(diario));
        Pasta pasta;
        const auto arq = pasta / "log.mdb";
        CriaComLinhas(arq, 50);
        Marca(arq);
        ASSERT_TRUE(AbreLimpo(arq)) << "marked before";
        teste::ExecutaComoOutroPrograma(arq, "INSERT INTO T VALUES (50, 'log')", diario);
        auto cabecalho = [&] {
            std::ifstream in(arq, std::ios::binary);
            std::string h(20, '\0');
            in.read(h.data(), 20);
            return h.substr(18, 2);
        };
        ASSERT_EQ(cabecalho(), std::string("\2\2"));
        ASSERT_EQ(fs::exists(arq + "-wal"), diario == teste::Diario::AindaNoLog);
        {
            auto d = Database::Open(arq);
            EXPECT_FALSE(d->OpenedClean());
            EXPECT_EQ(d->Count("T"), 51);
            d->CheckOnOpen();
            EXPECT_EQ(cabecalho(), std::string("\2\2"));
            EXPECT_EQ(fs::exists(arq + "-wal"), diario == teste::Diario::AindaNoLog);
            d->AdoptOriginal();
            EXPECT_EQ(cabecalho(), std::string("\1\1"));
            EXPECT_FALSE(fs::exists(arq + "-wal"));
            EXPECT_EQ(d->Count("T"), 51);
            d->MarkClosedCleanly();
        }
        EXPECT_TRUE(AbreLimpo(arq));
        EXPECT_EQ(Database::Open(arq)->Count("T", Criteria::Equal("b", "log")), 1);
    }
    // Kept in that mode by another program that has it open: the file is in use, not read unchecked.
    Pasta pasta;
    const auto arq = pasta / "aberto.mdb";
    CriaComLinhas(arq, 5);
    sqlite3* outro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(arq.c_str(), &outro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outro, "PRAGMA journal_mode = WAL; INSERT INTO T VALUES (5, 'log')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const auto erro = ErroDe([&] {
        auto d = Database::Open(arq);
        d->CheckOnOpen();
        d->AdoptOriginal();
    });
    sqlite3_close_v2(outro);
    EXPECT_TRUE(erro && erro->Numero == ErrFileInUse);
    EXPECT_EQ(Database::Open(arq)->Count("T"), 6);
}

// Two tables whose roots were exchanged, the tree of one empty: neither tree is copied into the
// other table, and both tables are named, by the repair and again by the finish of a repair a stop
// left between its renames. The table whose rows lie under the other's root lost them, though its
// own root shows an empty tree.
// So in a file another program left in write-ahead-log mode, the exchange copied into the file or
// still in the log beside it: the repair reads the trees' pages as the engine reads them.
TEST(Database, RaizesTrocadasDevolvemCadaRegistroASuaTabela) {
    for (const auto diario : {teste::Diario::Reversao, teste::Diario::EscritaAntecipada, teste::Diario::AindaNoLog}) {
        SCOPED_TRACE(static_cast<int>(diario));
        Pasta pasta;
        const auto arquivo = pasta / "d.db";
        const Database::RepairSchema esquema{{{"A", "CREATE TABLE A (x, y, z)"}, {"B", "CREATE TABLE B (x, y)"}}, {}};
        {
            auto d = teste::CriaComEsquema(arquivo, esquema);
            for (int i = 0; i < 5; ++i) d->Execute("INSERT INTO A VALUES (?, 'a', 'b')", {Value(i)});
        }
        teste::ExecutaComoOutroPrograma(arquivo,
                                        "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = (SELECT "
                                        "sum(rootpage) FROM sqlite_master WHERE name IN ('A', 'B')) - rootpage",
                                        diario);
        EXPECT_EQ(fs::exists(arquivo + "-wal"), diario == teste::Diario::AindaNoLog);
        Database::RepairReport relatorio;
        ASSERT_TRUE(Database::Repair(arquivo, esquema, &relatorio));
        // A's records, whole in B's tree, fit A alone: they are A's rows. B's tree held another
        // table's records, so B is named.
        EXPECT_EQ(relatorio.IncompleteNames(), std::vector<std::string>{"B"});
        {
            auto d = Database::Open(arquivo);
            EXPECT_EQ(d->Count("A"), 5);
            EXPECT_EQ(d->Count("A", Criteria::Equal("y", Value(std::string("a")))), 5);
            EXPECT_EQ(d->Count("B"), 0);
        }
        fs::rename(arquivo, arquivo + ".reparo");
        const auto concluido = Database::FinishInterruptedRepair(arquivo, esquema);
        ASSERT_TRUE(concluido && concluido->finished);
        // This schema carries no report: the finishing reads its words again from the two files, and
        // a tree that is not the table's own names the table.
        EXPECT_EQ(concluido->report.IncompleteNames(), (std::vector<std::string>{"A", "B"}));
    }
}

// A repair whose rebuilt copy the disk will not let grow: at its commit, or, for a file larger than
// the engine keeps in memory, while its rows are copied. The disk's error, the file as it was and
// no copy beside it.
TEST(Database, UmReparoCujaCopiaODiscoNaoGravaEDoDisco) {
    for (const int linhas : {400, 20000}) {
        SCOPED_TRACE(std::to_string(linhas) + " rows");
        Pasta pasta;
        const auto arquivo = pasta / "d.db";
        CriaComLinhas(arquivo, linhas);
        const auto antes = teste::ArquivosDaPasta(pasta.p);
        const auto erro = ErroDe([&] {
            teste::DiscoCheio cheio(fs::file_size(arquivo) / 2);
            Database::Repair(arquivo, {{{"T", kCriaT}}, {}});
        });
        // The engine keeps no cause for a write the limit on a file's size refused.
        EXPECT_TRUE(erro && erro->Numero == NumeroErro::ErroDisco);
        EXPECT_TRUE(teste::ArquivosDaPasta(pasta.p) == antes);
    }
}

// A leaf page of a table overwritten with a leaf page of another table's: the engine reads that
// page's records as the table's rows. The repair leaves them out and copies the table's own rows,
// and names the table as not all recovered.
TEST(Database, PaginaDeOutraTabelaNaArvoreNaoECopiada) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    CriaComLinhas(arquivo, 400);
    {
        auto d = Database::Open(arquivo);
        d->Execute("CREATE TABLE U (a, b, c, d, e)");
        d->BeginTransaction();
        for (int i = 0; i < 400; ++i) d->Execute("INSERT INTO U VALUES (?, 'u', 'u', 'u', 'u')", {Value(i)});
        d->Commit();
    }
    const long long tamanho = 4096;
    std::string conteudo;
    {
        std::ifstream in(arquivo, std::ios::binary);
        conteudo.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The leaf pages of T hold its 200-character texts; those of U its fives fields.
    std::vector<long long> folhasT, folhasU;
    for (long long p = 1; p * tamanho < static_cast<long long>(conteudo.size()); ++p) {
        const std::string pagina = conteudo.substr(static_cast<std::size_t>(p * tamanho), tamanho);
        if (pagina[0] != '\x0D') continue;
        if (pagina.find(std::string(200, 'x')) != std::string::npos) folhasT.push_back(p);
        else if (pagina.find("uuuu") != std::string::npos) folhasU.push_back(p);
    }
    ASSERT_GT(folhasT.size(), 4u);
    ASSERT_FALSE(folhasU.empty());
    conteudo.replace(static_cast<std::size_t>(folhasT[folhasT.size() / 2] * tamanho), tamanho,
                     conteudo.substr(static_cast<std::size_t>(folhasU.front() * tamanho), tamanho));
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << conteudo;
    Database::RepairReport relatorio;
    ASSERT_TRUE(Database::Repair(arquivo, {{{"T", kCriaT}}, {}}, &relatorio));
    EXPECT_EQ(relatorio.IncompleteNames(), std::vector<std::string>{"T"});
    auto d = Database::Open(arquivo);
    EXPECT_GT(d->Count("T"), 300);
    EXPECT_LT(d->Count("T"), 400);
    EXPECT_EQ(d->Count("T", Criteria::Equal("b", Value(std::string(200, 'x')))), d->Count("T"));
}

namespace {
// Tables of another width each (20 columns and more, of long names), `linhas` rows in each, whose
// definitions fill more than the first page of the file's schema.
Database::RepairSchema EsquemaLargo(const std::string& arquivo, int tamanhoPagina, int linhas) {
    Database::RepairSchema esquema;
    auto d = Database::Create(arquivo);
    d->Execute("PRAGMA page_size = " + std::to_string(tamanhoPagina));
    for (int k = 0; k < 8; ++k) {
        const std::string nome = "Tabela" + std::to_string(k);
        std::string sql = "CREATE TABLE " + nome + " (Codigo INTEGER PRIMARY KEY";
        for (int c = 0; c < 20 + k; ++c) sql += ", ColunaComNomeBemComprido" + std::to_string(c) + " TEXT";
        esquema.tables.push_back({nome, sql + ")"});
        d->Execute(esquema.tables.back().create);
        for (int i = 0; i < linhas; ++i)
            d->Execute("INSERT INTO " + nome + " (ColunaComNomeBemComprido0) VALUES (?)", {Value("linha " + std::to_string(i))});
    }
    return esquema;
}

// The rows of each table of the schema in the file.
std::map<std::string, long long> LinhasPorTabela(const std::string& arquivo, const Database::RepairSchema& esquema) {
    std::map<std::string, long long> linhas;
    auto d = Database::Open(arquivo);
    for (const auto& t : esquema.tables) linhas[t.name] = d->Count(t.name);
    return linhas;
}
} // namespace

// A repair of a file whose schema spans several pages, with each read of the file refused by the disk
// in turn, those of its schema's pages among them (the engine, reading a schema it may write, would
// take such a read for a definition it cannot load and go on without the tables that follow). Each
// ends in the disk's error, the file as it was and no copy beside it, or in the repair a disk that
// refused nothing makes: every row, the same tables named.
TEST(Database, LeituraRecusadaNoEsquemaDeVariasPaginasEDoDiscoOuOReparoInteiro) {
    struct Caso {
        const char* nome;
        int pagina;
        std::string sql; // run by another program
    };
    std::string visoes;
    for (int v = 0; v < 40; ++v) visoes += "CREATE VIEW Visao" + std::to_string(v) + " AS SELECT * FROM Tabela0;";
    const Caso casos[] = {
        {"a table of its own and a trigger", 4096,
         "CREATE TABLE Estranha (x); INSERT INTO Estranha VALUES (1); "
         "CREATE TRIGGER Gatilho AFTER UPDATE ON Tabela0 BEGIN SELECT 1; END"},
        {"40 views", 4096, visoes},
        {"512-byte pages, two roots exchanged", 512,
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = (SELECT sum(rootpage) FROM sqlite_master "
         "WHERE name IN ('Tabela2', 'Tabela5')) - rootpage WHERE name IN ('Tabela2', 'Tabela5')"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta pasta;
        const auto arquivo = pasta / "d.db";
        const auto esquema = EsquemaLargo(arquivo, c.pagina, 30);
        teste::ExecutaComoOutroPrograma(arquivo, c.sql);
        ASSERT_GT(fs::file_size(arquivo), 6u * static_cast<unsigned>(c.pagina));
        const auto antes = teste::ArquivosDaPasta(pasta.p);
        Database::RepairReport referencia;
        ASSERT_TRUE(Database::Repair(arquivo, esquema, &referencia));
        const auto linhas = LinhasPorTabela(arquivo, esquema);
        EXPECT_EQ(linhas.at("Tabela0"), 30);
        // The reads of the original, and those of the rebuilt copy.
        for (const char* lido : {"d.db", "d.db.reparo"}) {
            teste::RestauraPasta(pasta.p, antes);
            int leituras = 0;
            {
                teste::FalhaNaLeitura contagem(lido);
                ASSERT_TRUE(Database::Repair(arquivo, esquema));
                leituras = contagem.Lidas();
            }
            EXPECT_GT(leituras, 0) << lido;
            int recusados = 0;
            for (int n = 0; n < leituras; ++n) {
                SCOPED_TRACE(std::string(lido) + ", read " + std::to_string(n));
                teste::RestauraPasta(pasta.p, antes);
                Database::RepairReport relatorio;
                std::optional<ErroExecucao> erro;
                bool reparado = false;
                {
                    teste::FalhaNaLeitura falha(lido, {n});
                    erro = ErroDe([&] { reparado = Database::Repair(arquivo, esquema, &relatorio); });
                }
                if (erro) {
                    ++recusados;
                    EXPECT_EQ(erro->Numero, NumeroErro::ErroDisco);
                    EXPECT_EQ(erro->Descricao, kLeituraRecusada);
                    EXPECT_TRUE(teste::ArquivosDaPasta(pasta.p) == antes);
                    continue;
                }
                EXPECT_TRUE(reparado);
                if (!reparado) continue;
                EXPECT_EQ(relatorio.IncompleteNames(), referencia.IncompleteNames());
                EXPECT_EQ(relatorio.unknownTables, referencia.unknownTables);
                EXPECT_EQ(relatorio.storedCode, referencia.storedCode);
                EXPECT_EQ(LinhasPorTabela(arquivo, esquema), linhas);
            }
            EXPECT_GT(recusados, 0) << lido;
        }
    }
}

// A program table whose definition the engine cannot load, its rows whole in its tree: the copy
// reads them from the file's pages under the program's definition, every one of them.
TEST(Database, ReparoDeDefinicaoQueOMotorNaoCarregaTrazAsLinhasLidasInteiras) {
    Pasta pasta;
    const auto arquivo = pasta / "d.db";
    CriaComLinhas(arquivo, 400);
    teste::ReescreveEsquema(arquivo, "T", "CREATE TABLE T (a INTEGER, b TEXT CHECK (" + std::string(2000, '(') + "b" +
                                             std::string(2000, ')') + "))");
    Database::RepairReport relatorio;
    ASSERT_TRUE(Database::Repair(arquivo, {{{"T", kCriaT}}, {}}, &relatorio));
    EXPECT_TRUE(relatorio.incompleteTables.empty());
    auto d = Database::Open(arquivo);
    EXPECT_EQ(d->Count("T"), 400);
    EXPECT_EQ(d->Count("T", Criteria::Equal("b", Value(std::string(200, 'x')))), 400);
}

// The disk refuses to make the rebuilt copy, or its journal (a full disk, an input/output error):
// the disk's error with its cause, the file as it was and nothing beside it.
TEST(Database, UmReparoCujaCopiaODiscoNaoDeixaFazerEDoDisco) {
    struct Caso {
        const char* arquivo;
        int codigo;
        std::string erro;
    };
    const Caso casos[] = {
        {"d.db.reparo", ENOSPC, "O disco está cheio."},
        {"d.db.reparo", EIO, kLeituraRecusada},
        {"d.db.reparo-journal", ENOSPC, "O disco está cheio."},
        {"d.db.reparo-journal", EIO, kLeituraRecusada},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.arquivo) + " " + std::to_string(c.codigo));
        Pasta pasta;
        const auto arquivo = pasta / "d.db";
        const auto esquema = CriaSaoComGatilho(arquivo);
        const auto antes = teste::ArquivosDaPasta(pasta.p);
        std::optional<ErroExecucao> erro;
        {
            teste::RecusaAberturas recusa({c.arquivo}, c.codigo);
            erro = ErroDe([&] { Database::Repair(arquivo, esquema); });
            EXPECT_GT(recusa.Recusadas(), 0);
        }
        EXPECT_TRUE(erro);
        if (erro) {
            EXPECT_EQ(erro->Numero, NumeroErro::ErroDisco);
            EXPECT_EQ(erro->Descricao, c.erro);
        }
        EXPECT_TRUE(teste::ArquivosDaPasta(pasta.p) == antes);
    }
}
