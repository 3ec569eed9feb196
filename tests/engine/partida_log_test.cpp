// A database whose header says it is read through a write-ahead log, with or without one, and logs
// that are not the database's, met by the window's start-up and by vendrix-calc: each ends in words,
// in bounded time, with nothing left in the temporary folder nor beside the database; nothing of the
// folder changes before the check's verdict; a repair keeps the file, its log and the log's index as
// found; a log the program did not leave is set aside, never read into a database.
#include "engine/calculo_sem_janela.h"

#include "data/banco_dados.h"
#include "dbengine/database.h"
#include "dbengine/private_copy.h"
#include "engine/dimensionamento.h"
#include "support/arquivos_pasta.h"
#include "support/fixture_programa.h"
#include "support/linhas_tabela.h"
#include "support/outro_programa_sql.h"
#include "support/recusa_arquivos.h"
#include "../dbengine/processo_limitado.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

// Writes `bytes` at `offset` of the file.
void Escreve(const std::string& arquivo, long offset, const std::string& bytes) {
    // Opened with in and out together so the file is not truncated: only the bytes at the offset
    // change and the rest stays as it was.
    std::fstream f(arquivo, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the page size from the big-endian two-byte field at offset 16 of the SQLite header; the
// stored value 1 stands for 65536, which two bytes cannot hold. Example: bytes 0x10 0x00 give
// 4096.
long TamanhoPagina(const std::string& arquivo) {
    const std::string c = teste::ConteudoArquivo(arquivo);
    const long t = (static_cast<unsigned char>(c[16]) << 8) | static_cast<unsigned char>(c[17]);
    return t == 1 ? 65536 : t;
}

// The table's root page number from sqlite_master, read through a read-only handle; 0 when no row
// names the table. Page numbers count from 1, which ZeraSecoes relies on.
long RaizDe(const std::string& arquivo, const std::string& tabela) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(arquivo.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, ("SELECT rootpage FROM sqlite_master WHERE name = '" + tabela + "'").c_str(), -1, &st, nullptr);
    const long raiz = sqlite3_step(st) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(st, 0)) : 0;
    sqlite3_finalize(st);
    sqlite3_close(h);
    return raiz;
}

// The page of Secoes's root zeroed in the file itself: damage past the schema.
void ZeraSecoes(const std::string& arquivo) {
    const long pagina = TamanhoPagina(arquivo);
    // Page n starts at (n - 1) times the page size: a root of 5 with 4096-byte pages is
    // overwritten from byte 16384 for 4096 bytes, leaving the header and schema readable.
    Escreve(arquivo, (RaizDe(arquivo, "Secoes") - 1) * pagina, std::string(static_cast<std::size_t>(pagina), '\0'));
}

// Bytes 18 and 19 of the SQLite header are the write and read format versions; 2 in them is what
// tells the engine to read through a write-ahead log, and 1 means a rollback journal.
void Versoes(const std::string& arquivo, char escrita, char leitura) { Escreve(arquivo, 18, std::string{escrita, leitura}); }

// The entries of a folder that are a private copy's, by name.
std::vector<std::string> CopiasPrivadas(const fs::path& pasta) {
    std::vector<std::string> copias;
    // Any entry, file or folder, whose name holds PrivateCopyMark anywhere counts as a copy.
    for (const auto& e : fs::directory_iterator(pasta))
        if (e.path().filename().string().find(db::PrivateCopyMark) != std::string::npos) copias.push_back(e.path().string());
    return copias;
}

// A program folder with the fixture's calculations, its database closed in good order.
struct Pasta {
    // Members start in declaration order: the fixture, then its catalogue filled, then the
    // constructor closes the database so each test meets the file only on disk.
    teste::ProgramaFixture f{"partida_log"};
    teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    fs::path dados, temporaria;
    std::string arquivo;
    Pasta() {
        FechaBancoDados(f.ctx);
        arquivo = f.ctx.PastaDados() + "Dezavaza.mdb";
        dados = f.ctx.PastaDados();
        // A fresh folder given to the child as TMPDIR, so anything left there shows in
        // fs::is_empty.
        temporaria = f.pasta / "tmp";
        fs::create_directories(temporaria);
    }
    std::vector<std::string> VendrixCalc() const {
        return {"--pasta", f.pasta.string(), "--codigo", std::to_string(cat.Calculos.at("0"))};
    }
};

enum class Quem { Partida, VendrixCalc };

// The start-up's test of the file or a vendrix-calc run, in a child under limits, its temporary
// folder the test's own: the words it ended with ("" when it said something and ended).
teste::FimDoFilho EmFilho(Pasta& p, Quem quem) {
    // The check runs in a child under limits, so a hang or crash ends the child, not the test, and
    // its TMPDIR never reaches the test process.
    return teste::EmProcessoLimitado(
        [&]() -> std::string {
            ::setenv("TMPDIR", p.temporaria.c_str(), 1);
            if (quem == Quem::Partida) {
                const auto r = TestaBancoDados(p.f.ctx, p.arquivo);
                // Start-up passes when it answered 0 or showed any dialog; otherwise the returned
                // text carries its answer into fim.palavras.
                return r == 0 || !p.f.dialogos.Mostradas.empty() ? "" : "no words, answer " + std::to_string(r);
            }
            std::ostringstream saida, erros;
            ExecutaCalculoSemJanela(p.VendrixCalc(), "/nao/existe", saida, erros, EtapasDoProjeto());
            // vendrix-calc passes when it wrote to either stream; its exit code is not judged
            // here.
            return saida.str().empty() && erros.str().empty() ? "no words" : "";
        },
        512, 60);
}

TEST(PartidaComLog, AHeaderThatSaysLogEndsInWordsAndLeavesNoCopyBehind) {
    struct Caso {
        const char* nome;
        std::function<void(const std::string&)> prepara;
    };
    const Caso casos[] = {
        {"write version 2, read version 1", [](const std::string& a) { Versoes(a, 2, 1); }},
        {"write version 1, read version 2", [](const std::string& a) { Versoes(a, 1, 2); }},
        {"both 2, a bad first free-list trunk, auto-vacuum",
         [](const std::string& a) {
             // Another program turns on full auto-vacuum, vacuums, and makes and drops a
             // 40000-byte table; then bytes 32 to 35, the header's first free-list trunk page, are
             // set to page 2 and both versions to 2.
             teste::ExecutaComoOutroPrograma(a, "PRAGMA auto_vacuum = FULL; VACUUM; "
                                                "CREATE TABLE lixo (x); INSERT INTO lixo VALUES (zeroblob(40000)); "
                                                "DROP TABLE lixo");
             Escreve(a, 32, std::string{0, 0, 0, 2});
             Versoes(a, 2, 2);
         }},
    };
    for (const auto& c : casos) {
        for (const Quem quem : {Quem::Partida, Quem::VendrixCalc}) {
            SCOPED_TRACE(std::string(c.nome) + (quem == Quem::Partida ? ", start-up" : ", vendrix-calc"));
            Pasta p;
            c.prepara(p.arquivo);
            // Only start-up gets this check: a copy made in the parent and gone at block end,
            // before the child runs, so the leftover checks below cover it too.
            if (quem == Quem::Partida) {
                // A copy said plain holds no log and says so in its header, as the engine reads it.
                const db::PrivateCopy copia(p.arquivo);
                if (copia.Plain()) EXPECT_EQ(teste::ConteudoArquivo(copia.Path()).substr(18, 2), std::string("\1\1"));
            }
            const auto fim = EmFilho(p, quem);
            // Each case must end normally, in words, with TMPDIR empty and no private copy beside
            // the database.
            EXPECT_TRUE(fim.normal) << "signal " << fim.sinal;
            EXPECT_EQ(fim.palavras, "");
            EXPECT_TRUE(fs::is_empty(p.temporaria));
            EXPECT_TRUE(CopiasPrivadas(p.dados).empty());
        }
    }
}

TEST(PartidaComLog, NothingOfTheFolderChangesBeforeTheVerdictAndARepairKeepsTheFileAndItsLogAsFound) {
    struct Caso {
        const char* nome;
        bool log;
    };
    for (const Caso c : {Caso{"damage past the schema, a commit in the log", true},
                         Caso{"damage past the schema, a header that says log, no log", false}}) {
        for (const Quem quem : {Quem::Partida, Quem::VendrixCalc}) {
            SCOPED_TRACE(std::string(c.nome) + (quem == Quem::Partida ? ", start-up" : ", vendrix-calc"));
            Pasta p;
            if (c.log) {
                // AindaNoLog keeps the committed update in the -wal file; the assert proves the
                // log exists before the damage.
                teste::ExecutaComoOutroPrograma(p.arquivo, "UPDATE Padrao SET Fck = 31", teste::Diario::AindaNoLog);
                ASSERT_TRUE(fs::exists(p.arquivo + "-wal"));
            } else {
                Versoes(p.arquivo, 2, 2);
            }
            // The damage comes after the log is written, so both kinds meet the same zeroed Secoes
            // root.
            ZeraSecoes(p.arquivo);
            // The snapshot is taken after all preparation, so vendrix-calc must leave the folder
            // exactly as prepared.
            const auto antes = teste::ArquivosDaPasta(p.dados);
            if (quem == Quem::VendrixCalc) {
                std::ostringstream saida, erros;
                EXPECT_EQ(ExecutaCalculoSemJanela(p.VendrixCalc(), "/nao/existe", saida, erros, EtapasDoProjeto()),
                          SaidaUsoInvalido)
                    << erros.str();
                EXPECT_TRUE(teste::ArquivosDaPasta(p.dados) == antes);
                // vendrix-calc's part ends at the refused run and the unchanged folder; the repair
                // checks below are start-up's.
                continue;
            }
            EXPECT_EQ(TestaBancoDados(p.f.ctx, p.arquivo), 0);
            ASSERT_EQ(p.f.dialogos.Mostradas.size(), 1u);
            EXPECT_EQ(p.f.dialogos.Mostradas[0].Titulo, TituloReparo);
            // For the file and each side file, the .bak with the same suffix must hold the bytes
            // found, or not exist when none was found; the side files themselves must be gone,
            // while the main file (empty suffix) stays.
            for (const char* lado : {"", "-wal", "-shm"}) {
                SCOPED_TRACE(lado);
                const std::string achado = "Dezavaza.mdb" + std::string(lado);
                if (antes.count(achado)) EXPECT_TRUE(teste::ConteudoArquivo(p.arquivo + ".bak" + lado) == antes.at(achado));
                else EXPECT_FALSE(fs::exists(p.arquivo + ".bak" + lado));
                if (*lado) EXPECT_FALSE(fs::exists(p.arquivo + lado));
            }
            EXPECT_TRUE(CopiasPrivadas(p.dados).empty());
        }
    }
}

TEST(PartidaComLog, ALogTheProgramDidNotLeaveIsSetAsideAndNeverRead) {
    // Another copy of the database, every Obra changed, its commit left in its log.
    Pasta p;
    const std::string outra = (p.f.pasta / "outra.mdb").string();
    fs::copy_file(p.arquivo, outra);
    // A copy's committed change is left in its own log; that log and its index, copied beside the
    // real file, are a log the program did not leave.
    teste::ExecutaComoOutroPrograma(outra, "UPDATE Calculos SET Obra = 'outra'", teste::Diario::AindaNoLog);
    const std::string log = teste::ConteudoArquivo(outra + "-wal");
    // Rows taken before, to prove the other log's change never reaches the database.
    const std::string calculos = teste::Linhas(p.arquivo, "Calculos");
    auto poeLog = [&] {
        // overwrite_existing lets the third block place the log again without failing on a file
        // already there.
        fs::copy_file(outra + "-wal", p.arquivo + "-wal", fs::copy_options::overwrite_existing);
        fs::copy_file(outra + "-shm", p.arquivo + "-shm", fs::copy_options::overwrite_existing);
    };
    {
        SCOPED_TRACE("vendrix-calc beside a rollback file");
        poeLog();
        const auto antes = teste::ArquivosDaPasta(p.dados);
        std::ostringstream saida, erros;
        EXPECT_EQ(ExecutaCalculoSemJanela(p.VendrixCalc(), "/nao/existe", saida, erros, EtapasDoProjeto()), SaidaUsoInvalido);
        EXPECT_NE(erros.str().find("log que não é dele"), std::string::npos) << erros.str();
        EXPECT_TRUE(teste::ArquivosDaPasta(p.dados) == antes);
    }
    {
        SCOPED_TRACE("start-up beside a rollback file");
        p.f.dialogos.Mostradas.clear();
        // Start-up answers 0 with one dialog naming the -wal.alheio path, which holds the log's
        // exact bytes; -wal and -shm are gone and Calculos is unchanged.
        EXPECT_EQ(TestaBancoDados(p.f.ctx, p.arquivo), 0);
        ASSERT_EQ(p.f.dialogos.Mostradas.size(), 1u);
        EXPECT_NE(p.f.dialogos.Mostradas[0].Texto.find(p.arquivo + "-wal.alheio"), std::string::npos);
        EXPECT_EQ(teste::ConteudoArquivo(p.arquivo + "-wal.alheio"), log);
        EXPECT_FALSE(fs::exists(p.arquivo + "-wal"));
        EXPECT_FALSE(fs::exists(p.arquivo + "-shm"));
        EXPECT_EQ(teste::Linhas(p.arquivo, "Calculos"), calculos);
    }
    {
        SCOPED_TRACE("start-up beside no file: the blank database is blank");
        // With no database, two yes answers are queued for start-up's questions; the log is set
        // aside as -wal.alheio2 while -wal.alheio from the block above still stands, and the new
        // database has no Calculos rows.
        fs::remove(p.arquivo);
        poeLog();
        p.f.dialogos.Mostradas.clear();
        p.f.dialogos.Respostas = {RespostaSim, RespostaSim};
        EXPECT_EQ(TestaBancoDados(p.f.ctx, p.arquivo), 0);
        EXPECT_EQ(teste::ConteudoArquivo(p.arquivo + "-wal.alheio2"), log);
        EXPECT_EQ(db::Database::Open(p.arquivo)->Count("Calculos"), 0);
        EXPECT_FALSE(fs::exists(p.arquivo + "-wal"));
    }
}

TEST(PartidaComLog, ThePrivateCopyLiesBesideTheDatabaseAndGoesOnEveryWayOut) {
    Pasta p;
    Versoes(p.arquivo, 2, 2);
    {
        SCOPED_TRACE("no temporary folder");
        ::setenv("TMPDIR", (p.f.pasta / "nao-existe").c_str(), 1);
        EXPECT_EQ(TestaBancoDados(p.f.ctx, p.arquivo), 0);
        EXPECT_TRUE(p.f.dialogos.Mostradas.empty());
        ::unsetenv("TMPDIR");
    }
    // Set again so the next block meets a header that says log, whatever the start-up above left.
    Versoes(p.arquivo, 2, 2);
    {
        SCOPED_TRACE("a kill while the copy stands");
        // The child makes a copy and kills itself, so the copy's destructor never runs and exactly
        // one copy is left.
        const auto fim = teste::EmProcessoLimitado([&]() -> std::string {
            const db::PrivateCopy copia(p.arquivo);
            ::raise(SIGKILL);
            return "";
        });
        EXPECT_EQ(fim.sinal, SIGKILL);
        ASSERT_EQ(CopiasPrivadas(p.dados).size(), 1u);
        // A living copy is not taken for a leftover.
        const db::PrivateCopy viva(p.arquivo);
        // RemoveLeftovers must spare the living copy: the one entry left is the folder holding
        // viva's file, and it goes when viva leaves scope.
        db::PrivateCopy::RemoveLeftovers(p.arquivo);
        EXPECT_EQ(CopiasPrivadas(p.dados), std::vector<std::string>{fs::path(viva.Path()).parent_path().string()});
    }
    EXPECT_TRUE(CopiasPrivadas(p.dados).empty());
    {
        SCOPED_TRACE("a copy the data disk refuses, then one made");
        {
            // While RecusaAberturas stands, opening Dezavaza.mdb fails with ENOSPC; the copy
            // throws and leaves nothing, and a copy made after it is removed at its block's end.
            const teste::RecusaAberturas cheio({"Dezavaza.mdb"}, ENOSPC);
            EXPECT_THROW(db::PrivateCopy{p.arquivo}, ErroExecucao);
        }
        EXPECT_TRUE(CopiasPrivadas(p.dados).empty());
        { const db::PrivateCopy feita(p.arquivo); }
        EXPECT_TRUE(CopiasPrivadas(p.dados).empty());
    }
}

} // namespace
} // namespace vendrix
