// The gauge change's rerun on the fixture's calculated results: the design and the layout made again
// at the calculation's slope from the forces its reading checked, only on files the record vouches for
// as the calculation's, everything put back when it fails, and a file of the analysis that is no
// longer the one its run wrote told by name.
#include "bitola_apoio.h"

#include "results/confirma_bitolas.h"
#include "results/mudanca_bitola.h"

#include "base/numeros.h"
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "data/descarte_resultados.h"
#include "engine/registros_resultado.h"
#include "support/recusa_arquivos.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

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


// A file of the analysis the rerun keeps, written over at the same length once its reading checked it
// (while the rerun writes the layout): the rerun's own signing finds it no longer the file its run
// wrote, and the rerun says so in its own box, naming it, with what was kept; never the box for the
// developer, nor silence. The old design and layout are put back, but with that file changed nothing
// vouches for them: the calculation is run again at the next step that needs its results.
TEST_F(TrocaBitolaTest, AnAnalysisFileChangedDuringTheRerunIsToldByName) {
    for (const char* nome : {ArquivoDeformacoes, ArquivoMomentos}) {
        SCOPED_TRACE(nome);
        Calcula("1");
        const Resultados antes = LeResultados(p.ctx);
        const std::string original = *Bytes(p.Arquivo(nome));
        std::string outro = original;
        outro[0] = static_cast<char>(outro[0] ^ 0x5A);
        bool mudado = false;
        AoRenomear([&](const std::string& para) {
            if (mudado || !para.ends_with(ArquivoArmadura)) return;
            mudado = true;
            std::ofstream(p.Arquivo(nome), std::ios::binary | std::ios::trunc) << outro;
        });
        const bool ok = TrocaBitola(p.ctx, *MarcaDaBarra(1), 16);
        AoRenomear({});
        ASSERT_TRUE(mudado);
        EXPECT_FALSE(ok);
        ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, TituloPrograma);
        EXPECT_EQ(p.dialogos.Mostradas[0].Texto, "O arquivo de resultado " + std::string(nome) +
                                                     " não é mais o que foi gravado.\r" + TextoResultadosNaoRepostos);
        EXPECT_EQ(p.dialogos.Mostradas[0].Icone, Icone::Exclamacao);
        EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 10);
        EXPECT_EQ(LeResultados(p.ctx), antes);
        EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), std::nullopt);
        EXPECT_FALSE(PadraoEfetuado());
        EXPECT_EQ(p.ctx.CalculoEfetuado, Falso);
        EXPECT_FALSE(p.ctx.Calculo.MudancaBitolaPendente);
        EXPECT_FALSE(std::filesystem::exists(p.ctx.PastaDados() + "Erros.txt"));
        std::ofstream(p.Arquivo(nome), std::ios::binary | std::ios::trunc) << original;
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

} // namespace
