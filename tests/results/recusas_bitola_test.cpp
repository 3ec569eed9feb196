// The gauge change's rerun refused on the way: the database held by another program, or the disk
// refusing a read of the database or of a result file, told by its cause, with nothing written; and a
// rerun that fails while an earlier change waits for the question, which leaves that change pending.
#include "bitola_apoio.h"

#include "results/confirma_bitolas.h"
#include "results/mudanca_bitola.h"

#include "base/erro_disco.h"
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "data/descarte_resultados.h"
#include "dbengine/database.h"
#include "engine/registros_resultado.h"
#include "support/banco_recusado.h"
#include "support/falha_leitura.h"
#include "support/outro_programa_sql.h"
#include "support/recusa_arquivos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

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
// record of the results at the start of the rerun, the result files, the beam's form-work for the
// slope, Padrao's verdict a failed rerun would put back, the rows the design reads), at each read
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
        // The reads of the look: every read of the database file the change makes before it writes
        // anything, to a result file (each is put in place by a rename) or to the database, each of
        // its statements made again as often as the engine makes it.
        int leituras = -1;
        std::function<void()> escreve = [&leituras] {
            if (leituras < 0) leituras = FalhaNaLeitura::Lidas();
        };
        antesDaTroca();
        {
            FalhaNaLeitura contagem(nome);
            AoRenomear([&](const std::string&) { escreve(); });
            sqlite3_trace_v2(
                p.ctx.BancoDados->Handle(), SQLITE_TRACE_STMT,
                [](unsigned, void* contexto, void* instrucao, void*) {
                    if (!sqlite3_stmt_readonly(static_cast<sqlite3_stmt*>(instrucao)))
                        (*static_cast<std::function<void()>*>(contexto))();
                    return 0;
                },
                &escreve);
            TrocaBitola(p.ctx, *MarcaDaBarra(3), 7);
            sqlite3_trace_v2(p.ctx.BancoDados->Handle(), 0, nullptr, nullptr);
            AoRenomear({});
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

// No to the question while the stored gauges cannot be read: told in the holder's or the disk's
// words, and nothing runs: the files, their record and the gauges in memory stay the change's, which
// stays pending (the user is asked again). Once the refusal ends, No reruns with the stored gauges.
TEST_F(TrocaBitolaTest, NoWhileTheStoredGaugesCannotBeReadIsToldAndRunsNothing) {
    for (const RecusaBanco recusa : {RecusaBanco::BancoTomado, RecusaBanco::Disco}) {
        SCOPED_TRACE(recusa == RecusaBanco::Disco ? "disco" : "banco tomado");
        Calcula("1");
        ASSERT_TRUE(TrocaBitola(p.ctx, *MarcaDaBarra(1), 16));
        p.dialogos.Mostradas.clear();
        p.ctx.Desenho.BitolaAlterada = Verdadeiro;
        const auto arquivos = OsQuatorze(p.ctx);
        const auto registro = Registro(p.ctx);
        const Booleano16 efetuado = p.ctx.CalculoEfetuado;
        p.dialogos.Respostas = {RespostaNao};
        ComBancoRecusado(*p.ctx.BancoDados, recusa, [&] { EXPECT_FALSE(ConfirmarMudancaBitolas(p.ctx, nullptr, {})); });
        ASSERT_EQ(p.dialogos.Mostradas.size(), 2u); // the question, then the refusal
        if (recusa == RecusaBanco::BancoTomado) {
            EXPECT_EQ(p.dialogos.Mostradas[1].Texto, TextoBancoEmUso(p.arquivo));
        }
        EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Verdadeiro);
        EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 16);
        EXPECT_EQ(p.ctx.CalculoEfetuado, efetuado);
        EXPECT_EQ(OsQuatorze(p.ctx), arquivos);
        EXPECT_EQ(Registro(p.ctx), registro);
        p.dialogos.Respostas = {RespostaNao};
        EXPECT_TRUE(ConfirmarMudancaBitolas(p.ctx, nullptr, {}));
        EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 10);
        EXPECT_NE(OsQuatorze(p.ctx), arquivos);
    }
}

} // namespace
