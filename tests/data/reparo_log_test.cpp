// A program table's definition left unloadable by another program in a write-ahead log beside the
// file: the start-up reads the file with its log as it reads a plain one, and repairs it with every
// row, those committed only in the log among them, or names the table with the data folder as it was.
#include "data/banco_dados.h"
#include "data/esquema.h"
#include "dbengine/database.h"
#include "support/arquivos_pasta.h"
#include "support/definicoes_estranhas.h"
#include "support/falha_sistema.h"
#include "support/linhas_tabela.h"
#include "support/outro_programa_sql.h"
#include "support/programa_temporario.h"
#include "support/raizes_trocadas.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace vendrix;
namespace fs = std::filesystem;

namespace {

using teste::Linhas;

std::vector<std::string> TabelasDoPrograma() {
    std::vector<std::string> tabelas;
    for (const auto& t : EsquemaBanco()) tabelas.emplace_back(t.Nome);
    tabelas.emplace_back(TabelaResultadosCalculo().Nome);
    return tabelas;
}

// Rows another program committed after the file was made: they lie in its log alone.
constexpr const char* LinhasNoLog =
    "INSERT INTO Elementos (NomePeca, TipoPeca, M01) VALUES ('no log', 2, 30); "
    "INSERT INTO Secoes (CodigoPeca, NumeroSecao, H) VALUES (1, 3, 70); "
    "INSERT INTO Segmentos (CodigoPeca, Inicio, Fim) VALUES (1, 10, 20); "
    "INSERT INTO Ferragem (Bitola, Area, Peso) VALUES (40, 12.566, 9.865); "
    "INSERT INTO Calculos (Nome, Obra, Vao) VALUES ('no log', 'obra', 25); "
    "UPDATE Padrao SET Fck = 31; ";

std::string Literal(const std::string& texto) {
    std::string s = "'";
    for (char c : texto) s += c == '\'' ? std::string("''") : std::string(1, c);
    return s + "'";
}

// The definitions of `tabela` the engine cannot load, each as the SQL value of its schema row.
std::vector<std::pair<std::string, std::string>> DefinicoesIlegiveis(const std::string& tabela) {
    const std::string sql = ComandoCriaTabela(teste::TabelaDoPrograma(tabela));
    const auto ultima = sql.rfind('[');
    return {
        {"cut short", Literal(sql.substr(0, sql.size() / 2))},
        {"cut mid-word", Literal(sql.substr(0, ultima + 3))},
        {"unparsable", Literal(sql.substr(0, sql.size() - 1) + ", CHECK (" + std::string(2000, '(') + "1" +
                               std::string(2000, ')') + "))")},
        {"WITHOUT ROWID appended", Literal(sql + " WITHOUT ROWID")},
        {"NULL text", "NULL"},
        {"empty text", "''"},
    };
}

} // namespace

TEST(ReparoComLog, ADefinitionLeftUnloadableInTheLogIsRepairedWithEveryRowOrNamedWithNothingChanged) {
    std::string modelo;
    std::map<std::string, std::string> esperadas;
    {
        teste::ProgramaTemporario p("reparo_log_modelo");
        FechaBancoDados(p.ctx);
        teste::PreencheTabelas(*db::Database::Open(p.arquivo));
        modelo = teste::ConteudoArquivo(p.arquivo);
        teste::ExecutaComoOutroPrograma(p.arquivo, LinhasNoLog);
        for (const auto& tabela : TabelasDoPrograma()) esperadas[tabela] = Linhas(p.arquivo, tabela);
    }
    for (const auto& tabela : TabelasDoPrograma()) {
        for (const auto& [nome, definicao] : DefinicoesIlegiveis(tabela)) {
            SCOPED_TRACE(tabela + ", " + nome);
            teste::ProgramaTemporario p("reparo_log");
            FechaBancoDados(p.ctx);
            p.dialogos.Mostradas.clear();
            std::ofstream(p.arquivo, std::ios::binary | std::ios::trunc) << modelo;
            teste::ExecutaComoOutroPrograma(p.arquivo, std::string(LinhasNoLog) +
                                                           "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = " +
                                                           definicao + " WHERE name = '" + tabela + "'",
                                            teste::Diario::AindaNoLog);
            ASSERT_TRUE(fs::exists(p.arquivo + "-wal"));
            ASSERT_TRUE(fs::exists(p.arquivo + "-shm"));
            const fs::path dados = fs::path(p.arquivo).parent_path();
            const auto antes = teste::ArquivosDaPasta(dados);
            const auto resposta = TestaBancoDados(p.ctx, p.arquivo);
            std::vector<std::string> titulos;
            for (const auto& m : p.dialogos.Mostradas) titulos.push_back(m.Titulo);
            if (titulos == std::vector<std::string>{TituloReparo}) {
                EXPECT_EQ(resposta, 0);
                const auto& texto = p.dialogos.Mostradas[0].Texto;
                EXPECT_EQ(texto.find("Não foi possível recuperar"), std::string::npos) << texto;
                for (const auto& [cada, linhas] : esperadas) EXPECT_EQ(Linhas(p.arquivo, cada), linhas) << cada;
                // The original is kept with its log, each as it was.
                for (const char* lado : {"", "-wal", "-shm"})
                    EXPECT_TRUE(teste::ConteudoArquivo(p.arquivo + ".bak" + lado) == antes.at("Dezavaza.mdb" + std::string(lado))) << lado;
                EXPECT_FALSE(fs::exists(p.arquivo + "-wal"));
                EXPECT_FALSE(fs::exists(p.arquivo + "-shm"));
            } else {
                ASSERT_EQ(titulos, std::vector<std::string>{"Arquivo corrompido ou com defeitos"});
                EXPECT_NE(p.dialogos.Mostradas[0].Texto.find("tabela " + tabela + " "), std::string::npos)
                    << p.dialogos.Mostradas[0].Texto;
                EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
            }
        }
    }
}

// Ferragem's definition cut short and its root pointed at the tree of Segmentos, both in the log: its
// rows cannot be read whole. The start-up names the table, and the file, its log and the log's index
// stay as they were, byte for byte; so again at the next start-up.
TEST(ReparoComLog, ARefusedRepairLeavesTheFileAndItsLogAsTheyWere) {
    teste::ProgramaTemporario p("reparo_log_recusado");
    FechaBancoDados(p.ctx);
    teste::PreencheTabelas(*db::Database::Open(p.arquivo));
    teste::ExecutaComoOutroPrograma(p.arquivo, std::string(LinhasNoLog) +
                                                   "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE "
                                                   "TABLE [Ferragem] ([CodigoFerro]', rootpage = (SELECT rootpage FROM "
                                                   "sqlite_master WHERE name = 'Segmentos') WHERE name = 'Ferragem'",
                                    teste::Diario::AindaNoLog);
    const fs::path dados = fs::path(p.arquivo).parent_path();
    const auto antes = teste::ArquivosDaPasta(dados);
    ASSERT_TRUE(antes.count("Dezavaza.mdb-wal") && antes.count("Dezavaza.mdb-shm"));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "first start-up" : "second start-up");
        p.dialogos.Mostradas.clear();
        EXPECT_NE(TestaBancoDados(p.ctx, p.arquivo), 0);
        ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Texto,
                  "Arquivo de banco de dados dezavaza.mdb corrompido: a definição da tabela Ferragem não pôde ser lida; "
                  "nada foi alterado.\rSolicite ajuda do Adm. de Sistema");
        EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
    }
}

namespace {

// A program folder whose database, read through a log, has Calculos's definition cut short in that
// log, rows committed in it alone: a start-up repairs it with every row, keeping the file and its log.
struct PastaComLog {
    teste::ProgramaTemporario p{"reparo_log_guarda"};
    fs::path dados;
    std::map<std::string, std::string> esperadas;
    PastaComLog() {
        FechaBancoDados(p.ctx);
        p.dialogos.Mostradas.clear();
        teste::PreencheTabelas(*db::Database::Open(p.arquivo));
        teste::ExecutaComoOutroPrograma(p.arquivo, LinhasNoLog);
        for (const auto& tabela : TabelasDoPrograma()) esperadas[tabela] = Linhas(p.arquivo, tabela);
        teste::ExecutaComoOutroPrograma(p.arquivo,
                                        "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE "
                                        "[Calculos] ([CodigoCalculo]' WHERE name = 'Calculos'",
                                        teste::Diario::AindaNoLog);
        dados = fs::path(p.arquivo).parent_path();
    }
    std::vector<std::string> Titulos() const {
        std::vector<std::string> t;
        for (const auto& m : p.dialogos.Mostradas) t.push_back(m.Titulo);
        return t;
    }
};

} // namespace

// A log or a log's index a former repair left under the first kept name: the original and its log
// are kept together under the next name, the stale one stays as it was, and no log of the original's
// stays beside the rebuilt file to be read into it.
TEST(ReparoComLog, AKeptLogLeftUnderTheFirstKeptNameNeverKeepsTheOriginalsLogBesideTheRebuiltFile) {
    for (const char* lado : {"-wal", "-shm"}) {
        SCOPED_TRACE(lado);
        PastaComLog c;
        const std::string velho = c.p.arquivo + ".bak" + lado;
        std::ofstream(velho, std::ios::binary) << "deixado por um reparo anterior";
        const auto antes = teste::ArquivosDaPasta(c.dados);
        ASSERT_TRUE(antes.count("Dezavaza.mdb-wal") && antes.count("Dezavaza.mdb-shm"));
        EXPECT_EQ(TestaBancoDados(c.p.ctx, c.p.arquivo), 0);
        EXPECT_EQ(c.Titulos(), std::vector<std::string>{TituloReparo});
        EXPECT_EQ(teste::ConteudoArquivo(velho), "deixado por um reparo anterior");
        for (const char* cada : {"", "-wal", "-shm"})
            EXPECT_TRUE(teste::ConteudoArquivo(c.p.arquivo + ".bak2" + cada) == antes.at("Dezavaza.mdb" + std::string(cada)))
                << cada;
        EXPECT_FALSE(fs::exists(c.p.arquivo + "-wal"));
        EXPECT_FALSE(fs::exists(c.p.arquivo + "-shm"));
        for (const auto& [tabela, linhas] : c.esperadas) EXPECT_EQ(Linhas(c.p.arquivo, tabela), linhas) << tabela;
    }
}

// A repair stopped between its renames (the original kept, its log still at the database's name, the
// rebuilt copy beside), and something then put under the kept log's name: the start-up that finishes
// the repair moves nothing, rather than leave the original's log to be read into the rebuilt file.
TEST(ReparoComLog, AFinishingThatCannotMoveTheOriginalsLogMovesNothing) {
    PastaComLog c;
    ASSERT_EQ(TestaBancoDados(c.p.ctx, c.p.arquivo), 0);
    const std::string& a = c.p.arquivo;
    fs::rename(a, a + ".reparo");
    fs::rename(a + ".bak-wal", a + "-wal");
    fs::rename(a + ".bak-shm", a + "-shm");
    std::ofstream(a + ".bak-wal", std::ios::binary) << "posto depois";
    const auto antes = teste::ArquivosDaPasta(c.dados);
    c.p.dialogos.Mostradas.clear();
    EXPECT_NE(TestaBancoDados(c.p.ctx, a), 0);
    EXPECT_EQ(c.p.dialogos.Mostradas.size(), 1u);
    EXPECT_TRUE(teste::ArquivosDaPasta(c.dados) == antes);
}

// The disk refuses to confirm the kept original, after the file and its log were set aside: the
// original goes back with its log and the log's index, each as found, and nothing else stays.
TEST(ReparoComLog, AnOriginalPutBackGoesBackWithItsLog) {
    PastaComLog c;
    const auto antes = teste::ArquivosDaPasta(c.dados);
    {
        teste::DescargaRecusada descarga({"Dezavaza.mdb.bak"}, EIO);
        EXPECT_NE(TestaBancoDados(c.p.ctx, c.p.arquivo), 0);
        EXPECT_GT(descarga.Recusados(), 0);
    }
    EXPECT_TRUE(teste::ArquivosDaPasta(c.dados) == antes);
}
