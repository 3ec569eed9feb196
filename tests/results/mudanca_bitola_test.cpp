// The gauge change from a reinforcement drawing: the rerun on the fixture's calculated results, the
// gauge dialog, the click flow with a scripted dialog, the question of the reinforcement section
// (both answers) on the result panel over a temporary database, and clicks on the bars of the
// program's own column and V003 beam drawings there.
#include "aplicacao_apoio.h"
#include "painel_apoio.h"

#include "results/armadura_painel.h"
#include "results/confirma_bitolas.h"
#include "results/ligacao_bitola.h"
#include "results/muda_bitola.h"
#include "results/mudanca_bitola.h"

#include "cad/eventos_desenho.h"
#include "cadengine/drawing.h"
#include "cadengine/view/cad_view.h"
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"
#include "engine/calculo_sem_janela.h"
#include "base/erro_disco.h"
#include "base/soma_verificacao.h"
#include "data/descarte_resultados.h"
#include "support/apos_instrucao.h"
#include "support/falha_gravacao.h"
#include "support/falha_exame.h"
#include "support/falha_leitura.h"
#include "support/outro_programa_sql.h"
#include "support/recusa_arquivos.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "support/fixture_programa.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QFontMetrics>
#include <QStyle>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

std::optional<std::string> Bytes(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    if (!f) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The two files the rerun rewrites, as they stand.
struct Resultados {
    std::optional<std::string> Calculo, Armadura;
    bool operator==(const Resultados&) const = default;
};

Resultados LeResultados(const Programa& ctx) {
    return {Bytes(ctx.PastaDados() + ArquivoCalculo), Bytes(ctx.PastaDados() + ArquivoArmadura)};
}

// The gauges of the current calculation's stored row.
void EsperaLinhaGravada(Programa& ctx, double ferro1, double ferro2, double estribo) {
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT Ferro1, Ferro2, Estribo FROM Calculos WHERE CodigoCalculo = ?",
                                           {static_cast<long long>(ctx.CalculoAtual.CodigoCalculo)});
    EXPECT_EQ(rs->Double("Ferro1"), ferro1);
    EXPECT_EQ(rs->Double("Ferro2"), ferro2);
    EXPECT_EQ(rs->Double("Estribo"), estribo);
}

// What No leaves after a change of the main gauge of a fixture calculation (10 and 12.5 mm): the
// stored gauges in memory again, the result files of before, nothing left to ask.
void EsperaDevolvido(Programa& ctx, const Resultados& calculados) {
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 10);
    EXPECT_EQ(ctx.CalculoAtual.Ferro2, 12.5);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(LeResultados(ctx), calculados);
    EsperaLinhaGravada(ctx, 10, 12.5, 5);
}

// A catalogue row whose area is missing: a catalogue gauge whose design fails.
void AcrescentaBitolaSemArea(ProgramaFixture& p, double bitola) {
    p.ctx.BancoDados->Execute("INSERT INTO Ferragem (Bitola, Area, Peso) VALUES (?, 0, 0)", {bitola});
    p.ReabreTabelas();
}

// Every result file as it stands (nothing for a missing one), by name.
std::map<std::string, std::optional<std::string>> OsQuatorze(const Programa& ctx) {
    std::map<std::string, std::optional<std::string>> m;
    for (const auto& nome : ArquivosResultado()) m[nome] = Bytes(ctx.PastaDados() + nome);
    return m;
}

// What the database says of the result files: every row of the record, and Padrao's verdict and
// last calculation, as stored.
std::vector<std::vector<db::Value>> Registro(Programa& ctx) {
    std::vector<std::vector<db::Value>> linhas;
    if (ctx.BancoDados->TableExists("ResultadosCalculo"))
        for (auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM ResultadosCalculo ORDER BY Arquivo"); !rs->Eof();
             rs->MoveNext())
            linhas.push_back(rs->Values());
    linhas.push_back(ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado, UltimoCalculo FROM Padrao")->Values());
    return linhas;
}

class TrocaBitolaTest : public ::testing::Test {
protected:
    void Calcula(const std::string& chave) {
        TornaCorrente(p, cat.Calculos.at(chave));
        ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
        ASSERT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
        p.dialogos.Mostradas.clear();
    }
    bool PadraoEfetuado() {
        p.ctx.TabPadrao->MoveFirst();
        return p.ctx.TabPadrao->Bool("CalculoEfetuado");
    }

    ProgramaFixture p{"troca_bitola"};
    CatalogoFixture cat = PreencheCatalogo(p);
};

TEST_F(TrocaBitolaTest, RefazComAInclinacaoDoCalculo) {
    Calcula("0"); // a V001 rafter, whose stations follow the slope the design is given
    const Resultados calculados = LeResultados(p.ctx);
    // The column drawing leaves its own slope behind.
    const double dePilar = GrausParaRadianos(20);
    p.ctx.Forma.AnguloInclinacao = dePilar;
    ASSERT_TRUE(RefazComBitolas(p.ctx));
    EXPECT_EQ(LeResultados(p.ctx), calculados);
    EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
    // What the rerun would have done at the drawing's slope.
    const auto esforcos = EsforcosParaRefazer(LeituraResultados(p.ctx));
    ASSERT_TRUE(esforcos);
    p.ctx.Forma.AnguloInclinacao = dePilar;
    ASSERT_TRUE(RefazProjeto(p.ctx, *esforcos));
    EXPECT_NE(LeResultados(p.ctx).Calculo, calculados.Calculo);
}

// The rerun designs from the forces its reading checked, not from a second read of the disk: forces
// of another frame put in their place afterwards change nothing.
TEST_F(TrocaBitolaTest, ProjetaDosEsforcosQueALeituraConferiu) {
    Calcula("0");
    const auto esforcosOutro = Bytes(p.Arquivo(ArquivoEsforcos)), resumoOutro = Bytes(p.Arquivo(ArquivoResumo));
    Calcula("1");
    const Resultados antes = LeResultados(p.ctx);
    const auto esforcos = EsforcosParaRefazer(LeituraResultados(p.ctx));
    ASSERT_TRUE(esforcos);
    std::ofstream(p.Arquivo(ArquivoEsforcos), std::ios::binary | std::ios::trunc) << *esforcosOutro;
    std::ofstream(p.Arquivo(ArquivoResumo), std::ios::binary | std::ios::trunc) << *resumoOutro;
    ASSERT_TRUE(RefazProjeto(p.ctx, *esforcos));
    EXPECT_EQ(LeResultados(p.ctx), antes);
}

TEST_F(TrocaBitolaTest, TrocaReescreveOsResultados) {
    Calcula("1");
    const Resultados antes = LeResultados(p.ctx);
    ASSERT_TRUE(TrocaBitola(p.ctx, *MarcaDaBarra(1), 16));
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 16);
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro2, 12.5);
    EXPECT_NE(LeResultados(p.ctx).Armadura, antes.Armadura);
    EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
    // The new design and layout are this program's to show, while the database, whose row still
    // holds the old gauges, vouches for none of the files until the gauges are kept.
    {
        const LeituraResultados leitura(p.ctx);
        EXPECT_TRUE(leitura.DoCalculoAtual());
        EXPECT_EQ(leitura.Falta({ArquivoCalculo, ArquivoArmadura, ArquivoMomentos}), std::nullopt);
    }
    EXPECT_FALSE(LeResultadosGravados(*p.ctx.BancoDados));
    EXPECT_FALSE(PadraoEfetuado());
    // A secondary gauge equal to the main one is none, before anything is rerun.
    ASSERT_TRUE(TrocaBitola(p.ctx, *MarcaDaBarra(2), 16));
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 16);
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro2, 0);
    const Resultados normalizados = LeResultados(p.ctx);
    ASSERT_TRUE(RefazComBitolas(p.ctx));
    EXPECT_EQ(LeResultados(p.ctx), normalizados);
}

TEST_F(TrocaBitolaTest, FalhaDeixaTudoComoAntes) {
    AcrescentaBitolaSemArea(p, 7);
    Calcula("1");
    const Resultados antes = LeResultados(p.ctx);
    const CalculoAtualDados calculo = p.ctx.CalculoAtual;
    ASSERT_TRUE(PadraoEfetuado());
    EXPECT_FALSE(TrocaBitola(p.ctx, *MarcaDaBarra(3), 7));
    EXPECT_EQ(p.ctx.CalculoAtual.Estribo, 5);
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, calculo.Ferro1);
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro2, calculo.Ferro2);
    EXPECT_EQ(LeResultados(p.ctx), antes);
    EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_TRUE(PadraoEfetuado());
    // The old files put back are vouched for again.
    {
        const LeituraResultados leitura(p.ctx);
        EXPECT_TRUE(leitura.DoCalculoAtual());
        EXPECT_EQ(leitura.Falta({ArquivoCalculo, ArquivoArmadura, ArquivoMomentos}), std::nullopt);
    }
    // The design run said why.
    EXPECT_FALSE(p.dialogos.Mostradas.empty());

    // Nothing reruns inside a run under way.
    p.ctx.Calculo.EmAndamento = true;
    EXPECT_FALSE(TrocaBitola(p.ctx, *MarcaDaBarra(1), 16));
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, calculo.Ferro1);
    EXPECT_EQ(LeResultados(p.ctx), antes);
    p.ctx.Calculo.EmAndamento = false;
}

// The rerun rewrites the design and the layout only and keeps the analysis's record entries: those
// files are summed at the rerun too, and one that no longer sums to what the record said of it (the
// deflections written over since the run, at the same length, which no step of the rerun reads)
// leaves nothing to vouch for, the file named, the old design and layout put back and withdrawn.
// A file of the analysis changed before the click (the rerun keeps those) is found by the rerun's
// reading, as a changed summary or forces are: told by name in the one no-results box, nothing run,
// nothing written, neither file nor record, and the calculation no longer counted as calculated.
TEST_F(TrocaBitolaTest, AnAnalysisFileChangedBeforeTheClickIsToldByNameAndNothingIsRun) {
    for (const char* nome : {ArquivoDeformacoes, ArquivoMomentos}) {
        SCOPED_TRACE(nome);
        Calcula("1");
        const auto arquivos = OsQuatorze(p.ctx);
        const auto registro = Registro(p.ctx);
        const std::string caminho = p.Arquivo(nome);
        std::string outro = *arquivos.at(nome);
        ASSERT_FALSE(outro.empty());
        outro[0] = static_cast<char>(outro[0] ^ 0x5A);
        std::ofstream(caminho, std::ios::binary | std::ios::trunc) << outro;

        EXPECT_FALSE(TrocaBitola(p.ctx, *MarcaDaBarra(1), 16));
        EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 10);
        ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Texto,
                  TextoSemResultados(MotivoSemResultados::ArquivosAlterados) + " (" + nome + ")");
        auto esperados = arquivos;
        esperados[nome] = outro;
        EXPECT_EQ(OsQuatorze(p.ctx), esperados);
        EXPECT_EQ(Registro(p.ctx), registro);
        EXPECT_FALSE(p.ctx.Calculo.MudancaBitolaPendente);
        EXPECT_EQ(p.ctx.CalculoEfetuado, Falso);
        EsperaLinhaGravada(p.ctx, 10, 12.5, 5);
        std::ofstream(caminho, std::ios::binary | std::ios::trunc) << *arquivos.at(nome);
    }
}

// Another program stores Ferro1 = 20 right after the rerun reads the gauges of a calculation run with
// 10 mm: its store goes through at once and the rerun succeeds, or it holds the file until the
// rerun's next write gives up on it, and the rerun fails and puts the old files back. Either way the
// database never vouches for files designed with 10 mm under a row that says 20 mm, and a restart
// finds no results there.
TEST_F(TrocaBitolaTest, TheRerunVouchesOnlyForTheGaugesTheRowHoldsWhenItVouches) {
    struct Caso {
        const char* nome;
        bool retem; // the other program keeps its store uncommitted until the rerun waits for it
    };
    const std::int32_t codigo = cat.Calculos.at("1");
    const std::string grava = "UPDATE Calculos SET Ferro1 = 20 WHERE CodigoCalculo = " + std::to_string(codigo);
    for (const Caso& c : {Caso{"the rerun's success path", false}, Caso{"the rerun's failure path", true}}) {
        SCOPED_TRACE(c.nome);
        p.ctx.BancoDados->Execute("UPDATE Calculos SET Ferro1 = 10, Ferro2 = 12.5, Estribo = 5 WHERE CodigoCalculo = ?",
                                  {static_cast<long long>(codigo)});
        Calcula("1");
        ASSERT_TRUE(LeResultadosGravados(*p.ctx.BancoDados));
        const Resultados antes = LeResultados(p.ctx);
        std::unique_ptr<db::Database> outroPrograma;
        bool ok = false;
        {
            AposInstrucao gancho(p.ctx.BancoDados->Handle(), "SELECT Ferro1, Ferro2, Estribo FROM Calculos", [&] {
                if (!c.retem) return ExecutaComoOutroPrograma(p.arquivo, grava, Diario::Reversao, 0);
                outroPrograma = db::Database::Open(p.arquivo);
                outroPrograma->Execute("BEGIN IMMEDIATE");
                outroPrograma->Execute(grava);
            });
            if (c.retem)
                p.ctx.BancoDados->SetBusyWait([&](int) {
                    if (outroPrograma) {
                        outroPrograma->Execute("COMMIT");
                        outroPrograma.reset();
                    }
                    return false;
                });
            ok = RefazComBitolas(p.ctx);
            EXPECT_TRUE(gancho.Executado());
            EXPECT_FALSE(gancho.Falhou());
        }
        EsperaBancoOcupado(*p.ctx.BancoDados, [&] { return AvisoDoContexto(p.ctx, p.ctx.Calculo.EsperaTrava); });
        EXPECT_FALSE(outroPrograma);
        EXPECT_EQ(ok, !c.retem);
        ASSERT_EQ(LeBitolasCalculo(p.ctx), (BitolasCalculo{20, 12.5, 5})) << "the other program's store";
        EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), std::nullopt) << "10 mm files vouched for under 20 mm";
        EXPECT_FALSE(PadraoEfetuado());
        if (c.retem) EXPECT_EQ(LeResultados(p.ctx), antes);
        // What a restart reads: no gauge change of this program, the record alone.
        p.ctx.Calculo.MudancaBitolaPendente.reset();
        EXPECT_EQ(LeituraResultados(p.ctx).Motivo(), MotivoSemResultados::CalculoInterrompido);
    }
}

// Another program stores Ferro1 = 20 right after each read of the gauges the rerun makes, in turn: a
// store that goes through at once (before the transaction that vouches) leaves nothing vouched for
// under 20 mm; one that meets that transaction's write lock is refused there, and the rerun vouches
// for its 10 mm files under the 10 mm the row still holds.
TEST_F(TrocaBitolaTest, TheRerunComparesTheGaugesInsideTheTransactionThatVouches) {
    const std::int32_t codigo = cat.Calculos.at("1");
    const std::string grava = "UPDATE Calculos SET Ferro1 = 20 WHERE CodigoCalculo = " + std::to_string(codigo);
    int recusadas = 0;
    for (int vez = 1;; ++vez) {
        SCOPED_TRACE("store after read " + std::to_string(vez));
        p.ctx.BancoDados->Execute("UPDATE Calculos SET Ferro1 = 10, Ferro2 = 12.5, Estribo = 5 WHERE CodigoCalculo = ?",
                                  {static_cast<long long>(codigo)});
        Calcula("1");
        ASSERT_TRUE(LeResultadosGravados(*p.ctx.BancoDados));
        AposInstrucao gancho(
            p.ctx.BancoDados->Handle(), "SELECT Ferro1, Ferro2, Estribo FROM Calculos",
            [&] { ExecutaComoOutroPrograma(p.arquivo, grava, Diario::Reversao, 0); }, vez);
        const bool ok = RefazComBitolas(p.ctx);
        if (!gancho.Executado()) {
            EXPECT_GT(vez, 2) << "the reads before the rerun and inside its transaction";
            break;
        }
        const bool guardou = !gancho.Falhou();
        EXPECT_TRUE(ok);
        EXPECT_EQ(LeBitolasCalculo(p.ctx), (BitolasCalculo{guardou ? 20.0 : 10.0, 12.5, 5}));
        if (guardou) {
            EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), std::nullopt) << "10 mm files vouched for under 20 mm";
            EXPECT_FALSE(PadraoEfetuado());
        } else {
            ++recusadas;
            EXPECT_TRUE(LeResultadosGravados(*p.ctx.BancoDados));
            EXPECT_TRUE(PadraoEfetuado());
        }
    }
    EXPECT_GE(recusadas, 1) << "no read inside the transaction that vouches";
}

// A read of the stored gauges the rerun makes before it starts, refused (the database held by another
// program past the wait): told in the holder's words, and the change ends there. Nothing is written;
// the results stay vouched for as they were, and a rerun that would have failed withdraws nothing.
TEST_F(TrocaBitolaTest, ARefusedReadOfTheStoredGaugesIsToldAndEndsTheChange) {
    AcrescentaBitolaSemArea(p, 7); // a stirrup whose design fails
    Calcula("1");
    const Resultados antes = LeResultados(p.ctx);
    const auto gravados = LeResultadosGravados(*p.ctx.BancoDados);
    ASSERT_TRUE(gravados);
    auto outroPrograma = db::Database::Open(p.arquivo);
    outroPrograma->Execute("BEGIN EXCLUSIVE");
    outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
    // The wait gives up on the first read it meets; the other program lets the file go then.
    p.ctx.BancoDados->SetBusyWait([&](int) {
        if (outroPrograma) {
            outroPrograma->Execute("ROLLBACK");
            outroPrograma.reset();
        }
        return false;
    });
    EXPECT_FALSE(TrocaBitola(p.ctx, *MarcaDaBarra(3), 7));
    EsperaBancoOcupado(*p.ctx.BancoDados, [&] { return AvisoDoContexto(p.ctx, p.ctx.Calculo.EsperaTrava); });
    EXPECT_FALSE(outroPrograma);
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Texto, TextoBancoEmUso(p.arquivo));
    EXPECT_EQ(p.ctx.CalculoAtual.Estribo, 5);
    EXPECT_EQ(LeResultados(p.ctx), antes);
    EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), gravados);
    EXPECT_TRUE(PadraoEfetuado());
    EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
}

// The same read refused by the disk, and every read of the look before anything is written (the
// record of the results at the start of the rerun, the beam's form-work for the slope), at each read
// of the database file it makes in turn, with each cause the engine passes on (an interrupted read
// the engine makes again itself, unseen): the disk's box with the cause and that the design was not
// redone, never the no-results box, and nothing written, neither result file nor record, the gauges
// in memory as before. With the pages in memory, and after another program changed the file's
// schema, which the engine then loads again as it reads, letting some refused reads pass.
TEST_F(TrocaBitolaTest, ARefusedReadOfTheStoredGaugesByTheDiskIsToldAndEndsTheChange) {
    AcrescentaBitolaSemArea(p, 7); // a stirrup whose design fails
    const std::string nome = std::filesystem::path(p.arquivo).filename().string();
    for (const bool esquemaMudado : {false, true}) {
        SCOPED_TRACE(esquemaMudado ? "after another program's schema change" : "pages in memory");
        auto antesDaTroca = [&] {
            Calcula("1");
            if (esquemaMudado) ExecutaComoOutroPrograma(p.arquivo, "CREATE TABLE Outra (x); DROP TABLE Outra");
        };
        // The reads of the look: from the change's start (its hold on the folder reads no database) to
        // the start of the first statement after it, each of its statements made again as often as
        // the engine makes it.
        int leituras = -1;
        antesDaTroca();
        {
            FalhaNaLeitura contagem(nome);
            sqlite3_trace_v2(
                p.ctx.BancoDados->Handle(), SQLITE_TRACE_STMT,
                [](unsigned, void* contexto, void* instrucao, void*) {
                    int& ate = *static_cast<int*>(contexto);
                    const std::string_view sql = sqlite3_sql(static_cast<sqlite3_stmt*>(instrucao));
                    const bool daOlhada = sql.starts_with("SELECT Ferro1, Ferro2, Estribo FROM Calculos") ||
                                          sql.starts_with("SELECT UltimoCalculo FROM Padrao") ||
                                          sql.starts_with("SELECT 1 FROM sqlite_master") ||
                                          sql.starts_with("SELECT CodigoCalculo, Arquivo, Tamanho, Soma FROM ResultadosCalculo") ||
                                          sql.starts_with("SELECT typeof(");
                    if (ate < 0 && !daOlhada) ate = FalhaNaLeitura::Lidas();
                    return 0;
                },
                &leituras);
            TrocaBitola(p.ctx, *MarcaDaBarra(3), 7);
            sqlite3_trace_v2(p.ctx.BancoDados->Handle(), 0, nullptr, nullptr);
        }
        ASSERT_GT(leituras, 0);
        for (const int causa : {EIO, ENOMEM})
            for (int n = 0; n < leituras; ++n) {
                SCOPED_TRACE(std::string(std::strerror(causa)) + ", read " + std::to_string(n));
                Calcula("1");
                const auto arquivos = OsQuatorze(p.ctx);
                const auto registro = Registro(p.ctx);
                if (esquemaMudado) ExecutaComoOutroPrograma(p.arquivo, "CREATE TABLE Outra (x); DROP TABLE Outra");
                bool ok = true;
                {
                    FalhaNaLeitura falha(nome, {n}, causa);
                    ok = TrocaBitola(p.ctx, *MarcaDaBarra(3), 7);
                    EXPECT_EQ(falha.Recusadas(), 1);
                }
                EXPECT_FALSE(ok);
                ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
                EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, TituloErroDisco);
                EXPECT_EQ(p.dialogos.Mostradas[0].Texto, ErroDoDisco(causa).Descricao + "\r" +
                                                             "O dimensionamento não foi refeito; os resultados ficaram como estavam.");
                EXPECT_EQ(p.ctx.CalculoAtual.Estribo, 5);
                EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
                EXPECT_EQ(OsQuatorze(p.ctx), arquivos);
                EXPECT_EQ(Registro(p.ctx), registro);
            }
    }
}

// A result file the rerun's reading cannot open, or cannot read, for a cause other than nothing at
// its path: the disk's error with its cause, and that the design was not redone; nothing written,
// neither file nor record, the gauges in memory as before and the calculation still calculated.
// Never the no-results box of a file changed. Every file the record vouches for, each cause.
TEST_F(TrocaBitolaTest, AResultFileTheRerunCannotOpenOrReadIsTheDisksError) {
    for (const auto operacao : {RecusaArquivos::Operacao::Abertura, RecusaArquivos::Operacao::Leitura})
        for (const int causa : {EIO, ENOMEM})
            for (const auto& nome : ArquivosResultado()) {
                SCOPED_TRACE(nome + (operacao == RecusaArquivos::Operacao::Abertura ? ", open " : ", read ") +
                             std::strerror(causa));
                Calcula("1");
                const auto arquivos = OsQuatorze(p.ctx);
                // An empty file is read by no call.
                if (operacao == RecusaArquivos::Operacao::Leitura && arquivos.at(nome)->empty()) continue;
                const auto registro = Registro(p.ctx);
                bool ok = true;
                int recusados = 0;
                {
                    RecusaArquivos recusa({nome}, causa, RecusaArquivos::Sempre, operacao);
                    ok = TrocaBitola(p.ctx, *MarcaDaBarra(1), 16);
                    recusados = recusa.Recusados();
                }
                EXPECT_FALSE(ok);
                EXPECT_GE(recusados, 1);
                ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
                EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, TituloErroDisco);
                EXPECT_EQ(p.dialogos.Mostradas[0].Texto, ErroDoDisco(causa).Descricao + "\r" + TextoBitolasNaoRefeitas);
                EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 10);
                EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
                EXPECT_FALSE(p.ctx.Calculo.MudancaBitolaPendente);
                EXPECT_EQ(OsQuatorze(p.ctx), arquivos);
                EXPECT_EQ(Registro(p.ctx), registro);
            }
}

// A rerun that fails while an earlier gauge change is still waiting for the question leaves that
// change as it was: its files put back, vouched for by this program alone (the database vouches for
// nothing, the row still holding the stored gauges), its gauges in memory, the verdict unchanged; the
// question then keeps it. A design that fails, and a disk that refuses the layout's file.
TEST_F(TrocaBitolaTest, ARerunThatFailsWhileAChangeIsPendingLeavesThatChangePending) {
    AcrescentaBitolaSemArea(p, 7); // a stirrup whose design fails
    struct Caso {
        const char* nome;
        int barra; // the mark changed again
        double bitola;
        std::function<std::unique_ptr<RecusaArquivos>()> disco;
        Mensagem dito; // the one box: the failing step's own, or the disk's
    };
    const Caso casos[] = {
        {"the design fails", 3, 7, [] { return nullptr; }, Mensagem{TituloPrograma, "Deu erro Divisão por zero"}},
        {"the disk refuses the layout's file", 1, 20,
         [] { return std::make_unique<RecusaArquivos>(std::vector<std::string>{ArquivoArmadura}, ENOSPC, 1); },
         Mensagem{TituloErroDisco, std::string("O disco está cheio.\r") + TextoBitolasNaoRefeitas, Icone::Critico}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Calcula("1");
        ASSERT_TRUE(TrocaBitola(p.ctx, *MarcaDaBarra(1), 16));
        ASSERT_TRUE(p.ctx.Calculo.MudancaBitolaPendente);
        const ResultadosGravados mudados = p.ctx.Calculo.MudancaBitolaPendente->Gravados;
        const auto arquivos = OsQuatorze(p.ctx);
        const auto registro = Registro(p.ctx);
        ASSERT_EQ(LeResultadosGravados(*p.ctx.BancoDados), std::nullopt);
        {
            const auto disco = c.disco();
            EXPECT_FALSE(TrocaBitola(p.ctx, *MarcaDaBarra(c.barra), c.bitola));
            if (disco) EXPECT_EQ(disco->Recusados(), 1);
        }
        ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, c.dito.Titulo);
        EXPECT_EQ(p.dialogos.Mostradas[0].Texto, c.dito.Texto);
        EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 16);
        EXPECT_EQ(p.ctx.CalculoAtual.Estribo, 5);
        EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
        EXPECT_EQ(OsQuatorze(p.ctx), arquivos);
        EXPECT_EQ(Registro(p.ctx), registro);
        EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), std::nullopt);
        ASSERT_TRUE(p.ctx.Calculo.MudancaBitolaPendente);
        EXPECT_EQ(p.ctx.Calculo.MudancaBitolaPendente->Gravados, mudados);
        {
            const LeituraResultados leitura(p.ctx);
            EXPECT_EQ(leitura.Gravados(), mudados);
            EXPECT_EQ(leitura.Falta({ArquivoCalculo, ArquivoArmadura}), std::nullopt);
        }
        // Sim keeps the change the failed rerun left.
        p.dialogos.Mostradas.clear();
        p.dialogos.Respostas = {RespostaSim};
        p.ctx.Desenho.BitolaAlterada = Verdadeiro;
        EXPECT_TRUE(ConfirmarMudancaBitolas(p.ctx, nullptr, {}));
        EXPECT_EQ(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(LeBitolasCalculo(p.ctx), (BitolasCalculo{16, 12.5, 5}));
        EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), mudados);
        p.ctx.BancoDados->Execute("UPDATE Calculos SET Ferro1 = 10, Ferro2 = 12.5, Estribo = 5 WHERE CodigoCalculo = ?",
                                  {static_cast<long long>(p.ctx.CalculoAtual.CodigoCalculo)});
    }
}

// The rerun works only on files the record vouches for as the calculation on screen's, as they
// stand; otherwise it writes nothing, neither file nor record, and says why in the one message.
TEST_F(TrocaBitolaTest, RefazSoSobreArquivosQueORegistroDizDoCalculo) {
    // Force files of another frame, as another calculation wrote them.
    Calcula("0");
    const auto esforcosOutro = Bytes(p.Arquivo(ArquivoEsforcos)), resumoOutro = Bytes(p.Arquivo(ArquivoResumo));
    auto escreve = [&](const char* nome, const std::optional<std::string>& bytes) {
        std::ofstream(p.Arquivo(nome), std::ios::binary | std::ios::trunc) << *bytes;
    };
    struct Caso {
        const char* nome;
        std::function<void()> altera;
        std::optional<MotivoSemResultados> motivo; // nothing: the rerun goes ahead
        std::string arquivo{};                     // the file the box names
    };
    const Caso casos[] = {
        {"nothing changed", [] {}, std::nullopt},
        {"another calculation's folder",
         [&] {
             // Another calculation runs on the folder while the window still shows this one's drawing.
             Calcula("0");
             TornaCorrente(p, cat.Calculos.at("1"));
             p.ctx.CalculoEfetuado = Verdadeiro;
         },
         MotivoSemResultados::OutroCalculo},
        {"forces altered", [&] { escreve(ArquivoEsforcos, esforcosOutro); }, MotivoSemResultados::ArquivosAlterados,
         ArquivoEsforcos},
        {"summary altered", [&] { escreve(ArquivoResumo, resumoOutro); }, MotivoSemResultados::ArquivosAlterados,
         ArquivoResumo},
        {"record missing", [&] { RetiraResultadosGravados(*p.ctx.BancoDados); },
         MotivoSemResultados::CalculoInterrompido},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Calcula("1");
        c.altera();
        p.dialogos.Mostradas.clear();
        const auto arquivos = OsQuatorze(p.ctx);
        const auto registro = Registro(p.ctx);
        const auto gravados = LeResultadosGravados(*p.ctx.BancoDados);

        const bool refeito = TrocaBitola(p.ctx, *MarcaDaBarra(1), 16);
        EXPECT_EQ(refeito, !c.motivo);
        auto esperados = arquivos;
        if (!c.motivo) {
            EXPECT_TRUE(p.dialogos.Mostradas.empty());
            EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 16);
            // The design and the layout made anew, vouched for in place of the old ones; the rest as
            // it was, file and record.
            EXPECT_NE(Bytes(p.Arquivo(ArquivoArmadura)), arquivos.at(ArquivoArmadura));
            auto novos = *gravados;
            for (const char* nome : {ArquivoCalculo, ArquivoArmadura}) {
                esperados[nome] = Bytes(p.Arquivo(nome));
                novos.Arquivos[nome] = AssinaArquivo(p.Arquivo(nome));
            }
            // Vouched for by this program alone until the gauges are kept; the database withdrew the
            // old ones and names the same calculation.
            EXPECT_TRUE(p.ctx.Calculo.MudancaBitolaPendente);
            if (p.ctx.Calculo.MudancaBitolaPendente) {
                EXPECT_EQ(p.ctx.Calculo.MudancaBitolaPendente->Gravados, novos);
            }
            EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), std::nullopt);
            EXPECT_EQ(Registro(p.ctx).back().at(1), registro.back().at(1));
        } else {
            EXPECT_EQ(p.dialogos.Mostradas.size(), 1u);
            if (!p.dialogos.Mostradas.empty()) {
                EXPECT_EQ(p.dialogos.Mostradas[0].Texto,
                          TextoSemResultados(*c.motivo) + (c.arquivo.empty() ? "" : " (" + c.arquivo + ")"));
            }
            EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 10);
            EXPECT_EQ(Registro(p.ctx), registro);
        }
        EXPECT_EQ(OsQuatorze(p.ctx), esperados);
    }
}

// No to the question after the gauges changed gives the stored gauges back; when the rerun finds the
// folder another calculation's, that calculation's record and verdict stay as they are.
TEST_F(TrocaBitolaTest, NaoNaoRetiraOsResultadosDeOutroCalculo) {
    Calcula("1");
    ASSERT_TRUE(TrocaBitola(p.ctx, *MarcaDaBarra(1), 16));
    const CalculoAtualDados naTela = p.ctx.CalculoAtual;
    Calcula("0");
    TornaCorrente(p, cat.Calculos.at("1"));
    p.ctx.CalculoAtual = naTela;
    p.ctx.CalculoEfetuado = Verdadeiro;
    const auto arquivos = OsQuatorze(p.ctx);
    const auto registro = Registro(p.ctx);
    p.dialogos.Respostas = {RespostaNao};
    EXPECT_TRUE(ConfirmarMudancaBitolas(p.ctx, nullptr, {}));
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 10);
    EXPECT_EQ(OsQuatorze(p.ctx), arquivos);
    EXPECT_EQ(Registro(p.ctx), registro);
    EXPECT_FALSE(EhVerdadeiro(p.ctx.CalculoEfetuado));
    ASSERT_EQ(p.dialogos.Mostradas.size(), 2u);
    EXPECT_EQ(p.dialogos.Mostradas[1].Texto, TextoSemResultados(MotivoSemResultados::OutroCalculo));
}

// A gauge change is vouched for only once its gauges are stored: the program killed while the
// question "Deseja gravar estas alterações?" waits leaves no layout of 16 mm bars passing at the next
// start for the calculation stored with 10 mm ones. The next start shows the old layout vouched for,
// or none.
TEST_F(TrocaBitolaTest, AChangeKilledAtTheQuestionIsNoResultOfTheStoredGauges) {
    Calcula("1");
    const Resultados antes = LeResultados(p.ctx);
    const std::int32_t codigo = p.ctx.CalculoAtual.CodigoCalculo;
    FechaBancoDados(p.ctx);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // The window as it stood: the calculation shown, calculated, its reinforcement drawing open.
        if (!AbreBancoDados(p.ctx)) std::_Exit(2);
        p.ReabreTabelas();
        TornaCorrente(p, codigo);
        p.ctx.CalculoEfetuado = Verdadeiro;
        if (!TrocaBitola(p.ctx, *MarcaDaBarra(1), 16)) std::_Exit(3);
        // Killed with the question on screen.
        ::kill(::getpid(), SIGKILL);
        std::_Exit(4);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    ASSERT_TRUE(WIFSIGNALED(estado)) << (WIFEXITED(estado) ? WEXITSTATUS(estado) : -1);
    EXPECT_NE(LeResultados(p.ctx).Armadura, antes.Armadura); // the change had rewritten the layout

    // The next start.
    ASSERT_TRUE(AbreBancoDados(p.ctx));
    p.ReabreTabelas();
    TornaCorrente(p, codigo);
    EsperaLinhaGravada(p.ctx, 10, 12.5, 5);
    const LeituraResultados leitura(p.ctx);
    if (!leitura.Falta({ArquivoCalculo, ArquivoArmadura})) {
        EXPECT_EQ(LeResultados(p.ctx), antes);
    }
}

// Sim to "Deseja gravar estas alterações?" vouches only for what it stored: afterwards the stored
// gauges and what the record vouches for agree, whatever happened while the question waited. Its
// commit checks the change's files as a run's does: one no longer the file the change wrote, before
// the check, while the commit runs or once it went through, leaves the gauges stored and nothing
// vouched for, and Sim says so in its own box, naming the file; a look at them the disk refused after
// the commit is told by its cause, the gauges stored all the same. A withdrawal that then fails too
// (the database held, a read refused) is told with the file. A store refused is said by its cause and
// stores nothing: the change stays pending, the question is asked again, and a later Sim keeps it.
TEST_F(TrocaBitolaTest, SimVouchesOnlyForWhatItStored) {
    // Kept: the gauges stored, the file changed and told, and the record left as the failed
    // withdrawal found it.
    enum class Fim { Vouched, Withdrawn, Kept, Refused };
    struct Caso {
        const char* nome;
        std::function<void()> enquanto; // while the question waits
        std::function<std::unique_ptr<FalhaNaGravacao>()> recusa{};
        Fim fim = Fim::Vouched;
        BitolasCalculo guardadas{16, 12.5, 5};
        std::function<std::unique_ptr<AposInstrucao>()> durante{}; // a step inside Sim's store
        std::optional<Mensagem> dito{};                           // Sim's box after the question
    };
    const auto retirados = [](const std::string& nome) {
        return Mensagem{TituloPrograma,
                        "As bitolas foram gravadas, mas o arquivo de resultado " + nome +
                            " não é mais o que foi gravado: os resultados foram retirados; calcule o pórtico novamente.",
                        Icone::Exclamacao};
    };
    const auto naoRetirados = [](const std::string& nome, const std::string& causa) {
        return Mensagem{TituloPrograma,
                        "As bitolas foram gravadas, mas o arquivo de resultado " + nome +
                            " não é mais o que foi gravado.\rOs resultados não puderam ser retirados: " + causa +
                            "\rCalcule o pórtico novamente.",
                        Icone::Exclamacao};
    };
    std::unique_ptr<ExameRecusado> exameRecusado;
    std::unique_ptr<FalhaNaLeitura> leituraRecusada;
    const std::string nomeBanco = std::filesystem::path(p.arquivo).filename().string();
    const std::string armadura = p.Arquivo(ArquivoArmadura);
    auto pastaNoLugar = [armadura] {
        std::filesystem::remove(armadura);
        std::filesystem::create_directory(armadura);
    };
    const std::int32_t codigo = cat.Calculos.at("1");
    EsperaBancoOcupado(*p.ctx.BancoDados, [&] { return AvisoDoContexto(p.ctx, p.ctx.Calculo.EsperaTrava); });
    std::unique_ptr<db::Database> outroPrograma;
    const Caso casos[] = {
        {"nothing meanwhile", [] {}},
        {"vendrix-calc ran the calculation with the stored gauges",
         [&] {
             std::ostringstream saida, erros;
             EXPECT_EQ(ExecutaCalculoSemJanela({"--pasta", p.pasta.string(), "--codigo", std::to_string(codigo)}, "/",
                                               saida, erros, EtapasDoProjeto()),
                       0)
                 << erros.str();
         },
         {}, Fim::Withdrawn},
        {"a form-work store withdrew the results", [&] { DescartaResultados(p.ctx); }, {}, Fim::Withdrawn},
        {"the stirrup on screen is not the one designed", [&] { p.ctx.CalculoAtual.Estribo = 6.3; }, {},
         Fim::Withdrawn, {16, 12.5, 6.3}},
        {"the database held past the wait",
         [&] {
             p.ctx.Calculo.EsperaTrava = std::chrono::milliseconds(100);
             outroPrograma = db::Database::Open(p.arquivo);
             outroPrograma->Execute("BEGIN EXCLUSIVE");
             outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
         },
         {}, Fim::Refused},
        {"a full disk", [] {},
         [&] { return std::make_unique<FalhaNaGravacao>(p.ctx.BancoDados->Handle(), SQLITE_FULL); }, Fim::Refused},
        {"gal_armadura.dad replaced by a folder", pastaNoLugar, {}, Fim::Withdrawn, {16, 12.5, 5}, {},
         retirados(ArquivoArmadura)},
        {"gal_def.dad, which the rerun kept, written over",
         [&] { std::ofstream(p.Arquivo(ArquivoDeformacoes), std::ios::binary | std::ios::app) << "X"; }, {},
         Fim::Withdrawn, {16, 12.5, 5}, {}, retirados(ArquivoDeformacoes)},
        {"gal_armadura.dad written over in place, its time of writing put back",
         [&] {
             struct stat antes {};
             ASSERT_EQ(::stat(armadura.c_str(), &antes), 0);
             std::fstream(armadura, std::ios::binary | std::ios::in | std::ios::out) << "X";
             const timespec tempos[2] = {antes.st_atim, antes.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, armadura.c_str(), tempos, 0), 0);
         },
         {}, Fim::Withdrawn, {16, 12.5, 5}, {}, retirados(ArquivoArmadura)},
        {"gal_armadura.dad replaced by a folder once the store checked it, before its commit", [] {}, {},
         Fim::Withdrawn, {16, 12.5, 5},
         [&] {
             return std::make_unique<AposInstrucao>(p.ctx.BancoDados->Handle(), "UPDATE Padrao SET CalculoEfetuado",
                                                    pastaNoLugar);
         },
         retirados(ArquivoArmadura)},
        {"gal_armadura.dad replaced by a folder once the commit went through", [] {}, {}, Fim::Withdrawn,
         {16, 12.5, 5}, [&] { return std::make_unique<AposInstrucao>(p.ctx.BancoDados->Handle(), "COMMIT", pastaNoLugar); },
         retirados(ArquivoArmadura)},
        {"the look at gal_armadura.dad after the commit refused by the disk", [] {}, {}, Fim::Withdrawn, {16, 12.5, 5},
         [&] {
             return std::make_unique<AposInstrucao>(p.ctx.BancoDados->Handle(), "COMMIT", [&] {
                 exameRecusado = std::make_unique<ExameRecusado>(std::vector<std::string>{ArquivoArmadura}, EIO,
                                                                 ExameRecusado::Por::Caminho);
             });
         },
         Mensagem{TituloErroDisco,
                  ErroDoDisco(EIO).Descricao +
                      "\rAs bitolas foram gravadas; os resultados foram retirados: calcule o pórtico novamente.",
                  Icone::Critico}},
        {"gal_armadura.dad replaced by a folder after the commit, and the database then held past the wait",
         [&] { p.ctx.Calculo.EsperaTrava = std::chrono::milliseconds(100); }, {}, Fim::Kept, {16, 12.5, 5},
         [&] {
             return std::make_unique<AposInstrucao>(p.ctx.BancoDados->Handle(), "COMMIT", [&] {
                 pastaNoLugar();
                 outroPrograma = db::Database::Open(p.arquivo);
                 outroPrograma->Execute("BEGIN EXCLUSIVE");
                 outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
             });
         },
         naoRetirados(ArquivoArmadura, TextoBancoEmUso(p.arquivo))},
        {"gal_armadura.dad replaced by a folder after the commit, and the database's next read then refused", [] {},
         {}, Fim::Kept, {16, 12.5, 5},
         [&] {
             return std::make_unique<AposInstrucao>(p.ctx.BancoDados->Handle(), "COMMIT", [&] {
                 pastaNoLugar();
                 leituraRecusada = std::make_unique<FalhaNaLeitura>(nomeBanco, LeituraRecusada{0}, EIO);
             });
         },
         naoRetirados(ArquivoArmadura, ErroDoDisco(EIO).Descricao)},
    };
    auto padraoEfetuado = [&] {
        return p.ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Bool("CalculoEfetuado");
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        p.ctx.Calculo.EsperaTrava = EsperaTravaPadrao;
        p.ctx.BancoDados->Execute("UPDATE Calculos SET Ferro1 = 10, Ferro2 = 12.5, Estribo = 5 WHERE CodigoCalculo = ?",
                                  {static_cast<long long>(codigo)});
        Calcula("1");
        ASSERT_TRUE(TrocaBitola(p.ctx, *MarcaDaBarra(1), 16));
        p.ctx.Desenho.BitolaAlterada = Verdadeiro;
        ASSERT_TRUE(p.ctx.Calculo.MudancaBitolaPendente);
        const ResultadosGravados mudados = p.ctx.Calculo.MudancaBitolaPendente->Gravados;
        c.enquanto();
        p.dialogos.Mostradas.clear();
        p.dialogos.Respostas = {RespostaSim};
        {
            const auto falha = c.recusa ? c.recusa() : nullptr;
            const auto durante = c.durante ? c.durante() : nullptr;
            EXPECT_EQ(ConfirmarMudancaBitolas(p.ctx, nullptr, {}), c.fim != Fim::Refused);
            if (durante) EXPECT_TRUE(durante->Executado() && !durante->Falhou());
        }
        const int refusedReads = leituraRecusada ? FalhaNaLeitura::Recusadas() : -1;
        const int refusedLooks = exameRecusado ? exameRecusado->Recusados() : -1;
        leituraRecusada.reset();
        exameRecusado.reset();
        if (outroPrograma) {
            outroPrograma->Execute("ROLLBACK");
            outroPrograma.reset();
        }
        ASSERT_GE(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, "Alteração nas bitolas");
        const auto gravadas = LeBitolasCalculo(p.ctx);
        ASSERT_TRUE(gravadas);
        const auto registro = LeResultadosGravados(*p.ctx.BancoDados);
        if (c.fim != Fim::Refused) {
            EXPECT_NE(refusedReads, 0);
            EXPECT_NE(refusedLooks, 0);
            ASSERT_EQ(p.dialogos.Mostradas.size(), c.dito ? 2u : 1u);
            if (c.dito) {
                EXPECT_EQ(p.dialogos.Mostradas[1].Titulo, c.dito->Titulo);
                EXPECT_EQ(p.dialogos.Mostradas[1].Texto, c.dito->Texto);
                EXPECT_EQ(p.dialogos.Mostradas[1].Icone, c.dito->Icone);
            }
            EXPECT_EQ(*gravadas, c.guardadas);
            EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Falso);
            if (c.fim == Fim::Vouched) {
                EXPECT_EQ(registro, mudados);
                EXPECT_TRUE(padraoEfetuado());
                EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
            } else if (c.fim == Fim::Kept) {
                // Nothing could withdraw it; every reading finds the file changed all the same.
                EXPECT_EQ(registro, mudados);
                EXPECT_EQ(p.ctx.CalculoEfetuado, Falso);
                EXPECT_EQ(LeituraResultados(p.ctx).Falta(ArquivoArmadura), MotivoSemResultados::ArquivosAlterados);
            } else {
                EXPECT_EQ(registro, std::nullopt);
                EXPECT_FALSE(padraoEfetuado());
                EXPECT_EQ(p.ctx.CalculoEfetuado, Falso);
                EXPECT_EQ(LeituraResultados(p.ctx).Motivo(), MotivoSemResultados::CalculoInterrompido);
            }
            EXPECT_FALSE(p.ctx.Calculo.MudancaBitolaPendente);
            std::filesystem::remove_all(armadura);
            continue;
        }
        // Refused: told in the holder's or the disk's words; nothing stored, the change still pending
        // and this program's reading still taking its files.
        ASSERT_EQ(p.dialogos.Mostradas.size(), 2u);
        const Mensagem& dito = p.dialogos.Mostradas[1];
        if (std::string(c.nome) == "a full disk") {
            EXPECT_EQ(dito.Titulo, TituloErroDisco);
        } else {
            EXPECT_EQ(dito.Texto, TextoBancoEmUso(p.arquivo));
        }
        EXPECT_EQ(*gravadas, (BitolasCalculo{10, 12.5, 5}));
        EXPECT_EQ(registro, std::nullopt);
        EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Verdadeiro);
        EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 16);
        const LeituraResultados leitura(p.ctx);
        EXPECT_EQ(leitura.Gravados(), mudados);
        // Asked again, Sim keeps the change.
        p.dialogos.Respostas = {RespostaSim};
        EXPECT_TRUE(ConfirmarMudancaBitolas(p.ctx, nullptr, {}));
        EXPECT_EQ(LeBitolasCalculo(p.ctx), (BitolasCalculo{16, 12.5, 5}));
        EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), mudados);
        EXPECT_TRUE(padraoEfetuado());
    }
}

// Sim with the gauges the row already holds (changed on screen and changed back, with no rerun left
// pending) stores nothing new: the results designed with them stay vouched for, the calculation
// stays calculated, and the next reading takes the same files.
TEST_F(TrocaBitolaTest, SimWithTheStoredGaugesWithdrawsNothing) {
    Calcula("1");
    const auto arquivos = OsQuatorze(p.ctx);
    const auto registro = Registro(p.ctx);
    const auto gravados = LeResultadosGravados(*p.ctx.BancoDados);
    ASSERT_TRUE(gravados);
    p.ctx.Desenho.BitolaAlterada = Verdadeiro;
    p.ctx.Calculo.MudancaBitolaPendente.reset();
    p.dialogos.Respostas = {RespostaSim};
    EXPECT_TRUE(ConfirmarMudancaBitolas(p.ctx, nullptr, {}));
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, "Alteração nas bitolas");
    EsperaLinhaGravada(p.ctx, 10, 12.5, 5);
    EXPECT_EQ(Registro(p.ctx), registro);
    EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), gravados);
    EXPECT_EQ(OsQuatorze(p.ctx), arquivos);
    EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_TRUE(PadraoEfetuado());
    const LeituraResultados leitura(p.ctx);
    EXPECT_EQ(leitura.Gravados(), gravados);
}

// ---- the dialog --------------------------------------------------------------------------------

class DialogoBitolaTest : public ::testing::Test {
protected:
    void SetUp() override { GaranteAplicacao(); }
    EscolhaBitola escolha{"Bitola do ferro principal", "Ferro principal", 12.5, true};
};

TEST_F(DialogoBitolaTest, MostraABitolaDaBarra) {
    MudaBitola d(escolha, {5, 6.3, 10, 12.5, 16});
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Bitola do ferro principal"));
    EXPECT_EQ(d.Rotulo[0]->text(), QStringLiteral("Ferro principal"));
    EXPECT_EQ(d.Rotulo[1]->text(), QStringLiteral("mm."));
    EXPECT_EQ(d.Comando[0]->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.Comando[1]->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(d.Combo->currentText(), QStringLiteral("12,5"));
    ASSERT_EQ(d.Combo->count(), 5);
    EXPECT_EQ(d.Combo->itemText(1), QStringLiteral("6,3"));
    EXPECT_FALSE(escolha.Sinalizador);
}

TEST_F(DialogoBitolaTest, RespostasDoDialogo) {
    const struct {
        const char* texto;
        int botao;
        double bitola;
        bool sinalizador;
    } casos[] = {
        {"16", 0, 16, true},      {"6,3", 0, 6.3, true}, {"6.3", 0, 6.3, true},  {" 10 ", 0, 10, true},
        {"abc", 0, 0, false},     {"7", 0, 0, false},    {"16mm", 0, 0, false},  {"", 0, 0, false},
        {"16", 1, 0, false},
    };
    for (const auto& c : casos) {
        EscolhaBitola e = escolha;
        MudaBitola d(e, {5, 6.3, 10, 12.5, 16});
        d.Combo->setEditText(QString::fromUtf8(c.texto));
        d.Comando[c.botao]->click();
        EXPECT_EQ(e.BitolaEscolhida, c.bitola) << c.texto << " " << c.botao;
        EXPECT_EQ(e.Sinalizador, c.sinalizador) << c.texto << " " << c.botao;
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // Closed by its frame: the current gauge stays and nothing is chosen.
    EscolhaBitola e = escolha;
    MudaBitola d(e, {10, 12.5, 16});
    d.Combo->setEditText(QStringLiteral("16"));
    d.reject();
    EXPECT_EQ(e.BitolaEscolhida, 12.5);
    EXPECT_FALSE(e.Sinalizador);
}

TEST_F(DialogoBitolaTest, LargoParaOTituloInteiro) {
    for (std::int32_t tipo : {1, 2, 3}) {
        SCOPED_TRACE(tipo);
        const MarcaBarra* marca = MarcaDaBarra(tipo);
        EXPECT_NE(marca, nullptr);
        if (!marca) continue;
        EscolhaBitola e{marca->TituloBitola, marca->NomeBitola, 10, false};
        MudaBitola d(e, {10, 12.5, 16});
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Besides its text, the title bar holds the window's icon and buttons, each about as wide as
        // the bar is high.
        const QFontMetrics letras(QApplication::font("QMdiSubWindowTitleBar"));
        const int barra = std::max(d.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &d), letras.height());
        EXPECT_GE(d.width(), letras.horizontalAdvance(d.windowTitle()) + 4 * barra) << marca->TituloBitola;
    }
}

// ---- the click, with a scripted dialog ---------------------------------------------------------

class CliqueBitolaTest : public TrocaBitolaTest {
protected:
    void SetUp() override {
        motor.emplace();
        h = CadCreate();
        p.ctx.Desenho.DesenhoPrincipal = h;
        p.ctx.Desenho.TelaDesenho = Verdadeiro;
        ambiente.MudaBitola = [this](EscolhaBitola& e) {
            Pedidos.push_back(e);
            if (Respostas.empty()) return;
            e.BitolaEscolhida = Respostas.front().first;
            e.Sinalizador = Respostas.front().second;
            Respostas.erase(Respostas.begin());
        };
        ambiente.MostraDesenho = [this](bool v) { Janela.push_back(v); };
        ambiente.DesenhaArmadura = [this] { Desenhos.push_back(p.ctx.Forma.TipoPecaAtual); };
    }
    void TearDown() override { CadDelete(h); }
    CadHandle Barra(double largura, std::int32_t tipo) {
        CadClearVertices();
        CadAddVertex(0, 0, 0);
        CadAddVertex(100, 0, 0);
        const CadHandle e = CadAddPolyline(h, 0, 0);
        CadPlinePutWidth(e, largura);
        CadEntityPutUserData(e, tipo);
        return e;
    }

    std::optional<cadengine::EngineScope> motor;
    CadHandle h = 0;
    AmbienteMudancaBitola ambiente;
    std::vector<EscolhaBitola> Pedidos;
    std::vector<std::pair<double, bool>> Respostas;
    std::vector<bool> Janela;
    std::vector<std::int16_t> Desenhos;
};

TEST_F(CliqueBitolaTest, SoBarrasAbremODialogo) {
    Calcula("1");
    MudaBitolaDaBarra(p.ctx, 0, ambiente);
    const CadHandle linha = CadAddLine(h, 0, 0, 0, 10, 0, 0);
    CadEntityPutUserData(linha, 1); // a frame line of a diagram
    MudaBitolaDaBarra(p.ctx, linha, ambiente);
    MudaBitolaDaBarra(p.ctx, Barra(1.25, 0), ambiente);
    MudaBitolaDaBarra(p.ctx, Barra(1.25, 4), ambiente);
    EXPECT_TRUE(Pedidos.empty());

    MudaBitolaDaBarra(p.ctx, Barra(1.25, 1), ambiente);
    ASSERT_EQ(Pedidos.size(), 1u);
    EXPECT_EQ(Pedidos[0].TituloBitola, "Bitola do ferro principal");
    EXPECT_EQ(Pedidos[0].NomeBitola, "Ferro principal");
    EXPECT_EQ(Pedidos[0].BitolaEscolhida, 12.5);
    // 0.34 x 10 misses 3.4 by a binary digit: the bar still shows the catalogue's 3.4.
    ASSERT_NE(3.4 / 10 * 10, 3.4);
    MudaBitolaDaBarra(p.ctx, Barra(3.4 / 10, 3), ambiente);
    ASSERT_EQ(Pedidos.size(), 2u);
    EXPECT_EQ(Pedidos[1].TituloBitola, "Bitola do estribo");
    EXPECT_EQ(Pedidos[1].NomeBitola, "Bitola estribo");
    EXPECT_EQ(Pedidos[1].BitolaEscolhida, 3.4);
    MudaBitolaDaBarra(p.ctx, Barra(1.0, 2), ambiente);
    EXPECT_EQ(Pedidos.back().TituloBitola, "Bitola do ferro secundário");
    EXPECT_EQ(Pedidos.back().NomeBitola, "Ferro secundário");
    // Nothing answered: nothing ran.
    EXPECT_TRUE(Desenhos.empty());
    EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Falso);
}

TEST_F(CliqueBitolaTest, SemMudancaNadaCorre) {
    Calcula("1");
    const Resultados antes = LeResultados(p.ctx);
    const CadHandle barra = Barra(1.0, 1);
    Respostas = {{10, true}, {0, false}, {16, false}, {12.5 + 1e-12, true}};
    for (int i = 0; i < 4; ++i) MudaBitolaDaBarra(p.ctx, barra, ambiente);
    EXPECT_EQ(Pedidos.size(), 4u);
    EXPECT_TRUE(Janela.empty());
    EXPECT_TRUE(Desenhos.empty());
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 10);
    EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(LeResultados(p.ctx), antes);
}

TEST_F(CliqueBitolaTest, EstriboDoPilarRedesenhaOPilar) {
    Calcula("1");
    p.ctx.Forma.TipoPecaAtual = 0;
    Respostas = {{6.4, true}};
    MudaBitolaDaBarra(p.ctx, Barra(0.5, 3), ambiente);
    EXPECT_EQ(p.ctx.CalculoAtual.Estribo, 6.4);
    EXPECT_EQ(Janela, (std::vector<bool>{false, true}));
    EXPECT_EQ(Desenhos, std::vector<std::int16_t>{0});
    EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Verdadeiro);
}

TEST_F(CliqueBitolaTest, RerunQueFalhaNaoMarcaNada) {
    AcrescentaBitolaSemArea(p, 7);
    Calcula("1");
    const Resultados antes = LeResultados(p.ctx);
    Respostas = {{7, true}};
    MudaBitolaDaBarra(p.ctx, Barra(0.5, 3), ambiente);
    EXPECT_EQ(p.ctx.CalculoAtual.Estribo, 5);
    EXPECT_EQ(LeResultados(p.ctx), antes);
    EXPECT_EQ(Janela, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Desenhos.empty());
    EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
}

TEST_F(CliqueBitolaTest, SoOBotaoEsquerdo) {
    Calcula("1");
    Barra(1.0, 1);
    CliqueMudaBitola(p.ctx, h, 2, ambiente);
    EXPECT_TRUE(Pedidos.empty());
    // With the form-work editor open the click is the editor's.
    p.ctx.TelaElementos = Verdadeiro;
    AoClicarDesenhoBitola(p.ctx, h, 1, ambiente);
    EXPECT_TRUE(Pedidos.empty());
    EXPECT_EQ(p.ctx.Desenho.DesenhoSelecionado, h);
}

// ---- end to end on the result panel -----------------------------------------------------------

// The reinforcement section's drawing, standing for the model drawings: one main bar and one
// secondary bar of the calculation's gauges.
void DesenhaBarras(Programa& ctx, std::vector<CadHandle>& barras) {
    const CadHandle h = ctx.Desenho.DesenhoPrincipal;
    CadPurge(h, 0);
    barras.clear();
    const double ferro2 = ctx.CalculoAtual.Ferro2 != 0 ? ctx.CalculoAtual.Ferro2 : ctx.CalculoAtual.Ferro1;
    for (auto [y, tipo, bitola] : {std::tuple{0.0, 1, ctx.CalculoAtual.Ferro1}, std::tuple{50.0, 2, ferro2}}) {
        CadClearVertices();
        CadAddVertex(0, y, 0);
        CadAddVertex(400, y, 0);
        const CadHandle e = CadAddPolyline(h, 0, 0);
        CadPlinePutWidth(e, bitola / 10);
        CadEntityPutUserData(e, tipo);
        barras.push_back(e);
    }
    CadRegen(h);
    CadExecute(h, ctx.Desenho.JanelaDesenho, 102);
}

class PainelBitolaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigurarEventosCad();
        t.EscolheCalculo("1");
        LigaMudancaBitola(*t.capa, ctx);
        t.capa->Rotinas.DesenhaArmadura = [this] {
            ++desenhos;
            DesenhaBarras(ctx, barras);
        };
        t.Abre();
        t.Clica(3);
        ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
        ASSERT_EQ(barras.size(), 2u);
        calculados = LeResultados(ctx);
        ASSERT_TRUE(calculados.Armadura.has_value());
    }

    // Clicks the main bar on screen, answering the dialog with `texto` and OK.
    void MudaPrincipal(const QString& texto) {
        auto* vista = t.vista->ViewOfDrawing(ctx.Desenho.DesenhoPrincipal);
        ASSERT_NE(vista, nullptr);
        const auto s = vista->View().ToScreen({200, 0});
        const QPoint ponto(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
        Responde(texto, 200);
        QTest::mouseClick(vista, Qt::LeftButton, {}, ponto);
    }
    // Answers the dialog once it is open (the click lets pending events run before opening it).
    void Responde(const QString& texto, int tentativas) {
        QTimer::singleShot(10, [this, texto, tentativas] {
            auto* d = qobject_cast<MudaBitola*>(QApplication::activeModalWidget());
            if (!d) {
                if (tentativas > 0) Responde(texto, tentativas - 1);
                return;
            }
            titulo = d->windowTitle();
            caixa = d->Combo->currentText();
            d->Combo->setEditText(texto);
            d->Comando[0]->click();
        });
    }
    double Largura(int i) const { return CadPlineGetWidth(barras.at(i)); }

    PainelTeste t;
    Programa& ctx = t.p.ctx;
    std::vector<CadHandle> barras;
    int desenhos = 0;
    Resultados calculados;
    QString titulo, caixa;
};

// The panel on screen in the active main window, with the reinforcement drawing's view.
class FocoDesenhoTest : public PainelBitolaTest {
protected:
    void SetUp() override {
        PainelBitolaTest::SetUp();
        t.principal->show();
        t.principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(t.principal.get()));
        vista = t.vista->ViewOfDrawing(ctx.Desenho.DesenhoPrincipal);
        ASSERT_NE(vista, nullptr);
    }
    cadengine::CadView* vista = nullptr;
};

// Zooming in with the panel's own buttons and then clicking a bar: the click is work in the drawing
// window, not its coming to the front, so the view keeps the zoom and the bar under the pointer
// opens the gauge dialog, wherever the program's focus stood when the drawing came to the front.
TEST_F(FocoDesenhoTest, CliqueDepoisDoZoomPelosBotoesAbreODialogo) {
    const double ferro = ctx.CalculoAtual.Ferro1;
    for (QWidget* foco : {static_cast<QWidget*>(t.capa->Botoes[3]), static_cast<QWidget*>(t.capa->Botoes[0])}) {
        SCOPED_TRACE(foco->objectName().toStdString());
        foco->setFocus(Qt::MouseFocusReason);
        t.capa->Acopla(t.capa->JanelaDesenho());
        const double inteiro = vista->View().scale;
        for (int vez = 0; vez < 2; ++vez) QTest::mouseClick(t.capa->BotaoZoom[4], Qt::LeftButton);
        const double ampliada = vista->View().scale;
        EXPECT_GT(ampliada, inteiro * 1.5);
        double escalaNoDialogo = 0;
        titulo.clear();
        bool terminou = false;
        std::function<void(int)> responde = [&](int tentativas) {
            QTimer::singleShot(10, [&, tentativas] {
                auto* d = qobject_cast<MudaBitola*>(QApplication::activeModalWidget());
                if (!d) {
                    if (tentativas > 0) responde(tentativas - 1);
                    else terminou = true;
                    return;
                }
                escalaNoDialogo = vista->View().scale;
                titulo = d->windowTitle();
                d->Comando[1]->click(); // cancelled: nothing changes
                terminou = true;
            });
        };
        responde(200);
        // The main bar runs along y = 0 from x = 0 to 400; its middle stays on screen at any zoom.
        const auto s = vista->View().ToScreen({200, 0});
        QTest::mouseClick(vista, Qt::LeftButton, {},
                          QPoint(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return terminou; }, 10000));
        EXPECT_EQ(titulo, QStringLiteral("Bitola do ferro principal"));
        EXPECT_DOUBLE_EQ(escalaNoDialogo, ampliada);
        EXPECT_EQ(ctx.CalculoAtual.Ferro1, ferro);
        EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    }
}

// Coming back to the drawing from a modal dialog is its coming to the front: the zoom goes back to
// the extents. The dialog's own widgets take the focus while it is open.
TEST_F(FocoDesenhoTest, VoltaDeUmDialogoMostraOInteiro) {
    vista->setFocus(Qt::MouseFocusReason);
    t.capa->Acopla(t.capa->JanelaDesenho());
    const double inteiro = vista->View().scale;
    QTest::mouseClick(t.capa->BotaoZoom[4], Qt::LeftButton);
    ASSERT_GT(vista->View().scale, inteiro);
    ctx.Desenho.MostrandoDesenho = Falso;
    QTimer::singleShot(50, [] {
        if (QWidget* d = QApplication::activeModalWidget()) d->close();
    });
    {
        QDialog dialogo(t.principal.get());
        auto* botao = new QPushButton(QStringLiteral("OK"), &dialogo);
        botao->setFocus();
        dialogo.exec();
    }
    // The window manager gives the main window back its activation, and its focus comes back.
    t.principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.principal.get()));
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(vista->View().scale, inteiro);
    EXPECT_EQ(ctx.Desenho.MostrandoDesenho, Verdadeiro);
}

TEST_F(PainelBitolaTest, NaoDevolveBitolasEResultados) {
    MudaPrincipal(QStringLiteral("16"));
    EXPECT_EQ(titulo, QStringLiteral("Bitola do ferro principal"));
    EXPECT_EQ(caixa, QStringLiteral("10"));
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 16);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Verdadeiro);
    EXPECT_NE(LeResultados(ctx).Armadura, calculados.Armadura);
    EXPECT_DOUBLE_EQ(Largura(0), 1.6);
    EXPECT_TRUE(t.capa->JanelaDesenho()->isVisible());

    // Leaving the section asks; No takes the stored gauges back.
    t.p.dialogos.Respostas = {RespostaNao};
    t.Clica(0);
    ASSERT_FALSE(t.p.dialogos.Mostradas.empty());
    const auto& m = t.p.dialogos.Mostradas.back();
    EXPECT_EQ(m.Titulo, "Alteração nas bitolas");
    EXPECT_EQ(m.Texto, "Houve alteração nas bitolas dos ferros\r\nDeseja gravar estas alterações?");
    EXPECT_EQ(m.Icone, Icone::Pergunta);
    EXPECT_EQ(m.Botoes, Botoes::SimNao);
    EXPECT_EQ(m.BotaoPadrao, 2);
    EsperaDevolvido(ctx, calculados);
    // The old files, designed with the stored gauges, are vouched for again with their verdict.
    EXPECT_TRUE(LeResultadosGravados(*ctx.BancoDados));
    EXPECT_TRUE(ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Bool("CalculoEfetuado"));

    // A second switch asks nothing.
    const auto perguntas = t.p.dialogos.Mostradas.size();
    t.Clica(3);
    t.Clica(0);
    EXPECT_EQ(t.p.dialogos.Mostradas.size(), perguntas);
}

// The question closed without an answer (Esc, its close button) is no No: whichever way the section
// is left (another section's button or tool, Retornar), the user stays in it with the changed gauges,
// and the next departure asks again.
TEST_F(PainelBitolaTest, PerguntaSemRespostaFicaNaSecaoComAMudanca) {
    MudaPrincipal(QStringLiteral("16"));
    const Resultados mudados = LeResultados(ctx);
    const std::vector<std::function<void()>> saidas = {
        [this] { t.Clica(0); },
        [this] { t.Clica(1); },
        [this] { t.principal->DefineEstadoFerramenta(QStringLiteral("ID_Desenho"), true); },
        [this] { t.principal->Menu_ExecutaComando(QStringLiteral("ID_Retornar")); },
    };
    for (std::size_t i = 0; i < saidas.size(); ++i) {
        SCOPED_TRACE("way out " + std::to_string(i));
        t.p.dialogos.Mostradas.clear();
        t.p.dialogos.Respostas = {RespostaCancelar};
        saidas[i]();
        EXPECT_EQ(t.p.dialogos.Mostradas.size(), 1u);
        if (!t.p.dialogos.Mostradas.empty()) {
            EXPECT_EQ(t.p.dialogos.Mostradas[0].Titulo, "Alteração nas bitolas");
        }
        EXPECT_EQ(t.Pressionado(), 3);
        EXPECT_EQ(t.Estado("ID_Armadura"), 1);
        EXPECT_EQ(t.Estado("ID_Desenho"), 0);
        EXPECT_EQ(t.estado.TrocandoSecao, 0);
        EXPECT_EQ(t.capa->Acoplada(), t.capa->JanelaDesenho());
        EXPECT_TRUE(t.capa->JanelaDesenho()->isVisible());
        EXPECT_EQ(ctx.Desenho.BitolaAlterada, Verdadeiro);
        EXPECT_EQ(ctx.CalculoAtual.Ferro1, 16);
        EXPECT_EQ(LeResultados(ctx), mudados);
        EsperaLinhaGravada(ctx, 10, 12.5, 5);
    }
    // Only an explicit No gives the change up.
    t.p.dialogos.Respostas = {RespostaNao};
    t.Clica(0);
    EXPECT_EQ(t.Pressionado(), 0);
    EsperaDevolvido(ctx, calculados);
}

TEST_F(PainelBitolaTest, SimGravaAsBitolas) {
    MudaPrincipal(QStringLiteral("12,5")); // the secondary gauge: no second one is left
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 12.5);
    EXPECT_EQ(ctx.CalculoAtual.Ferro2, 0);
    const Resultados mudados = LeResultados(ctx);
    t.p.dialogos.Respostas = {RespostaSim};
    t.Clica(0);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(LeResultados(ctx), mudados);
    EsperaLinhaGravada(ctx, 12.5, 0, 5);
    // The gauges kept, the database vouches for the files designed with them, with the verdict the
    // run had.
    const auto gravados = LeResultadosGravados(*ctx.BancoDados);
    EXPECT_TRUE(gravados);
    if (gravados) {
        EXPECT_EQ(gravados->Arquivos.at(ArquivoArmadura), AssinaArquivo(ctx.PastaDados() + ArquivoArmadura));
    }
    EXPECT_TRUE(ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Bool("CalculoEfetuado"));
    EXPECT_FALSE(ctx.Calculo.MudancaBitolaPendente);
    auto& escolhidas = *t.cargas->Lista[1];
    ASSERT_EQ(escolhidas.count(), 1);
    EXPECT_EQ(escolhidas.item(0)->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(t.cargas->Lista[0]->findItems(QStringLiteral("12,5"), Qt::MatchExactly).isEmpty());
    EXPECT_FALSE(t.cargas->Lista[0]->findItems(QStringLiteral("10"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(t.cargas->TextoC[11]->Valor(), 5);
}

// What the user did on the result panel before Arquivo → Sair, each ending with the results calculated
// and vouched for and no edit pending.
enum class AntesDeSair { AlteraGrava, AlteraCancela, SoResultados, MudaBitola };

class SairTest : public PainelBitolaTest, public ::testing::WithParamInterface<AntesDeSair> {
protected:
    // Padrao's row and what vouches for the result files, as the database holds them.
    struct Gravado {
        std::vector<db::Value> Padrao;
        std::optional<ResultadosGravados> Registro;
        bool operator==(const Gravado&) const = default;
    };
    static Gravado Le(db::Database& banco) {
        Gravado g;
        auto padrao = banco.OpenSnapshot("SELECT * FROM Padrao");
        for (const auto& campo : padrao->FieldNames()) g.Padrao.push_back(padrao->Field(campo));
        g.Registro = LeResultadosGravados(banco);
        return g;
    }
    void Comando(const char* id) { t.principal->Menu_ExecutaComando(QString::fromLatin1(id)); }
};

// Leaving the program settles only an edit still open: after a stored alteration, a cancelled one,
// none at all, or a gauge change answered, Sair asks nothing and writes neither Padrao nor what vouches
// for the results; the result panel offers no Gravar or Cancelar meanwhile.
TEST_P(SairTest, NaoRetiraNadaSemEdicaoPendente) {
    switch (GetParam()) {
    case AntesDeSair::AlteraGrava:
        t.Clica(0);
        Comando("ID_Alterar");
        Comando("ID_Gravar");
        t.Clica(3);
        break;
    case AntesDeSair::AlteraCancela:
        t.Clica(0);
        Comando("ID_Alterar");
        Comando("ID_Cancelar");
        t.Clica(3);
        break;
    case AntesDeSair::SoResultados: break;
    case AntesDeSair::MudaBitola:
        MudaPrincipal(QStringLiteral("16"));
        ASSERT_EQ(ctx.Desenho.BitolaAlterada, Verdadeiro);
        t.p.dialogos.Respostas = {RespostaSim};
        t.Clica(1);
        EsperaLinhaGravada(ctx, 16, 12.5, 5);
        break;
    }
    ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    const Gravado antes = Le(*ctx.BancoDados);
    ASSERT_TRUE(antes.Registro.has_value());
    EXPECT_FALSE(t.Disponivel("ID_Gravar"));
    EXPECT_FALSE(t.Disponivel("ID_Cancelar"));
    t.p.dialogos.Mostradas.clear();
    Comando("ID_Sair");
    EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
    ASSERT_EQ(ctx.BancoDados, nullptr);
    auto banco = db::Database::Open(t.p.arquivo);
    EXPECT_EQ(Le(*banco), antes);
}

std::string NomeCaminho(const ::testing::TestParamInfo<AntesDeSair>& info) {
    constexpr const char* nomes[] = {"AlteraGrava", "AlteraCancela", "SoResultados", "MudaBitola"};
    return nomes[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Caminhos, SairTest,
                         ::testing::Values(AntesDeSair::AlteraGrava, AntesDeSair::AlteraCancela,
                                           AntesDeSair::SoResultados, AntesDeSair::MudaBitola),
                         NomeCaminho);

// The program's own reinforcement drawings on the result panel, clicked on screen: the click goes
// through the drawing window's mouse callback to the bar under the cursor.
class DesenhoBitolaTest : public ::testing::Test {
protected:
    // The panel on calculation `chave`, its section 3 entered (which runs the calculation and draws
    // the column), then the drawing of piece `tipoPeca` as its reinforcement tool makes it.
    void Abre(const char* chave, std::int16_t tipoPeca) {
        ConfigurarEventosCad();
        t.EscolheCalculo(chave);
        LigaMudancaBitola(*t.capa, ctx);
        LigaArmadura(*t.capa, ctx);
        t.Abre();
        t.Clica(3);
        ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
        if (ctx.Forma.TipoPecaAtual != tipoPeca) {
            ctx.Forma.TipoPecaAtual = tipoPeca;
            t.capa->DesenhaArmadura();
        }
        calculados = LeResultados(ctx);
        ASSERT_TRUE(calculados.Armadura.has_value());
    }
    // The width and colour of every main bar of the drawing.
    std::vector<std::pair<double, int>> Principais() const {
        std::vector<std::pair<double, int>> v;
        for (const auto* e : Entidades())
            if (const auto* p = e->As<cadengine::PolylineGeom>(); p && e->userData == 1) v.emplace_back(p->width, e->color);
        return v;
    }
    std::vector<const cadengine::Entity*> Entidades() const {
        const auto* d = cadengine::CurrentEngine().GetDrawing(ctx.Desenho.DesenhoPrincipal);
        std::vector<const cadengine::Entity*> v;
        if (d)
            for (const auto* e : d->ModelEntities()) v.push_back(e);
        return v;
    }
    void EsperaPrincipais(std::size_t n, double largura, int cor) const {
        const auto v = Principais();
        ASSERT_EQ(v.size(), n);
        for (const auto& [l, c] : v) {
            EXPECT_DOUBLE_EQ(l, largura);
            EXPECT_EQ(c, cor);
        }
    }
    // Clicks the middle of the longest segment of each bar of role `tipo` (main bars unless said) in
    // turn until one opens the gauge dialog, and answers it with `texto` and OK; the dialog's title,
    // empty when none opened.
    QString MudaBarra(const QString& texto, std::int32_t tipo = 1) {
        const CadHandle h = ctx.Desenho.DesenhoPrincipal;
        auto* vista = t.vista->ViewOfDrawing(h);
        if (!vista) return {};
        QString titulo;
        std::function<void(int)> responde = [&](int tentativas) {
            QTimer::singleShot(10, [&, tentativas] {
                auto* d = qobject_cast<MudaBitola*>(QApplication::activeModalWidget());
                if (!d) {
                    if (tentativas > 0) responde(tentativas - 1);
                    return;
                }
                titulo = d->windowTitle();
                d->Combo->setEditText(texto);
                d->Comando[0]->click();
            });
        };
        std::vector<std::array<double, 4>> segmentos;
        for (CadHandle e = CadGetFirstEntity(h); e > 0; e = CadGetNextEntity(h, e)) {
            if (CadEntityGetUserData(e) != tipo || CadPlineGetNumVers(e) < 2) continue;
            std::array<double, 4> melhor{};
            for (int i = 0; i + 1 < CadPlineGetNumVers(e); ++i) {
                double x0, y0, z0, x1, y1, z1;
                CadPlineGetVer(e, i, x0, y0, z0);
                CadPlineGetVer(e, i + 1, x1, y1, z1);
                if (std::hypot(x1 - x0, y1 - y0) > std::hypot(melhor[2] - melhor[0], melhor[3] - melhor[1]))
                    melhor = {x0, y0, x1, y1};
            }
            segmentos.push_back(melhor);
        }
        for (const auto& s : segmentos) {
            if (!titulo.isEmpty()) break;
            const auto p = vista->View().ToScreen({(s[0] + s[2]) / 2, (s[1] + s[3]) / 2});
            responde(100);
            QTest::mouseClick(vista, Qt::LeftButton, {},
                              QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))));
            QTest::qWait(1200);
        }
        return titulo;
    }
    std::vector<std::string> Rotulos(const std::string& inicio) const {
        std::vector<std::string> v;
        for (const auto* e : Entidades())
            if (const auto* t = e->As<cadengine::TextGeom>(); t && t->text.rfind(inicio, 0) == 0) v.push_back(t->text);
        return v;
    }

    PainelTeste t;
    Programa& ctx = t.p.ctx;
    Resultados calculados;
};

// The column drawing leaves the column's slope behind: the rerun designs at the calculation's
// slope; No gives back the very files.
TEST_F(DesenhoBitolaTest, BarraDoPilarDesenhado) {
    Abre("0", 0);
    EsperaPrincipais(4, 1.0, 5);
    ASSERT_EQ(MudaBarra(QStringLiteral("16")), QStringLiteral("Bitola do ferro principal"));
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 16);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Verdadeiro);
    EXPECT_EQ(ctx.Forma.TipoPecaAtual, 0);
    EsperaPrincipais(4, 1.6, 222);
    EXPECT_NE(LeResultados(ctx), calculados);

    t.p.dialogos.Respostas = {RespostaNao};
    t.Clica(0);
    EsperaDevolvido(ctx, calculados);
}

// The V003 beam's drawing (eave: three main bars, each as a detail and in place): 16 mm chosen on a
// main bar redesigns and redraws the beam in 16 mm; No takes back the stored gauges, the result files
// byte for byte and the drawing in 10 mm.
TEST_F(DesenhoBitolaTest, VigaV003NaoDevolve) {
    Abre("1", 1);
    EsperaPrincipais(6, 1.0, 5);
    ASSERT_EQ(MudaBarra(QStringLiteral("16")), QStringLiteral("Bitola do ferro principal"));
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 16);
    EXPECT_EQ(ctx.CalculoAtual.Ferro2, 12.5);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Verdadeiro);
    EXPECT_EQ(ctx.Forma.TipoPecaAtual, 1);
    const Resultados mudados = LeResultados(ctx);
    EXPECT_NE(mudados.Calculo, calculados.Calculo);
    EXPECT_NE(mudados.Armadura, calculados.Armadura);
    EsperaPrincipais(6, 1.6, 222);
    EXPECT_EQ(Rotulos("2ø16 c=").size(), 3u);
    EXPECT_TRUE(Rotulos("2ø10 c=").empty());

    t.p.dialogos.Respostas = {RespostaNao};
    t.Clica(0);
    EsperaDevolvido(ctx, calculados);
}

TEST_F(DesenhoBitolaTest, VigaV003SimGravaALinha) {
    Abre("1", 1);
    ASSERT_EQ(MudaBarra(QStringLiteral("16")), QStringLiteral("Bitola do ferro principal"));
    const Resultados mudados = LeResultados(ctx);
    t.p.dialogos.Respostas = {RespostaSim};
    t.Clica(0);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 16);
    EXPECT_EQ(LeResultados(ctx), mudados);
    EsperaLinhaGravada(ctx, 16, 12.5, 5);
}

// A catalogue gauge whose layout fails, chosen on a run's bar: nothing changes, on disk or on
// screen.
TEST_F(DesenhoBitolaTest, VigaV003RerunQueFalhaDeixaTudo) {
    AcrescentaBitolaSemArea(t.p, 7);
    Abre("1", 1);
    ASSERT_EQ(MudaBarra(QStringLiteral("7"), 2), QStringLiteral("Bitola do ferro secundário"));
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 10);
    EXPECT_EQ(ctx.CalculoAtual.Ferro2, 12.5);
    EXPECT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(LeResultados(ctx), calculados);
    EsperaPrincipais(6, 1.0, 5);
    // Leaving the section asks nothing.
    const auto mostradas = t.p.dialogos.Mostradas.size();
    t.Clica(0);
    for (auto i = mostradas; i < t.p.dialogos.Mostradas.size(); ++i)
        EXPECT_NE(t.p.dialogos.Mostradas[i].Titulo, "Alteração nas bitolas");
}

// A gauge change refused for result files that are no longer the calculation's as they stand (one
// byte of the forces' file changed): the box says why, and the drawing drawn from those files does
// not stay on screen beside it.
TEST_F(DesenhoBitolaTest, RecusaNaoDeixaODesenhoAntigo) {
    Abre("1", 1);
    EsperaPrincipais(6, 1.0, 5);
    {
        std::fstream f(ctx.PastaDados() + ArquivoEsforcos, std::ios::in | std::ios::out | std::ios::binary);
        char c = 0;
        f.seekg(10);
        f.read(&c, 1);
        c = static_cast<char>(c ^ 0x55);
        f.seekp(10);
        f.write(&c, 1);
    }
    t.p.dialogos.Mostradas.clear();
    ASSERT_EQ(MudaBarra(QStringLiteral("16")), QStringLiteral("Bitola do ferro principal"));
    ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto,
              TextoSemResultados(MotivoSemResultados::ArquivosAlterados) + " (" + ArquivoEsforcos + ")");
    EXPECT_TRUE(Entidades().empty());
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 10);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
}

} // namespace
