// A disk that refuses the current calculation's result files at the way out of the calculation screen,
// after a calculation that passed: its open, the look at it or its read. Every way out (the section
// buttons and the same choices in the menu) says the disk's error once, with its cause, and leaves the
// user on the calculation screen as a failed run does; the next way out, the disk well again, shows
// the section without running the calculation again.
#include "saida_dados_apoio.h"

#include "base/erro_disco.h"
#include "data/arquivos_resultado.h"
#include "engine/registros_resultado.h"
#include "support/falha_exame.h"
#include "support/recusa_arquivos.h"

#include <QFile>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vendrix::teste {
namespace {

// What the disk refuses of one result file, for as long as it lives.
enum class Passo { Abertura, Exame, Leitura };

class DiscoQueRecusa {
public:
    DiscoQueRecusa(Passo passo, const std::string& nome) {
        if (passo == Passo::Exame) {
            exame_.emplace(std::vector<std::string>{nome}, EIO, ExameRecusado::Por::Ambos);
            return;
        }
        arquivos_.emplace(std::vector<std::string>{nome}, EIO, RecusaArquivos::Sempre,
                          passo == Passo::Abertura ? RecusaArquivos::Operacao::Abertura
                                                   : RecusaArquivos::Operacao::Leitura);
    }
    int Recusados() const { return exame_ ? exame_->Recusados() : arquivos_->Recusados(); }

private:
    std::optional<RecusaArquivos> arquivos_;
    std::optional<ExameRecusado> exame_;
};

const char* NomePasso(Passo passo) {
    return passo == Passo::Abertura ? "open" : passo == Passo::Exame ? "look" : "read";
}

// Back on the calculation screen as it was left: section 0 pressed and its screen docked and shown on
// the same page, nothing of a result section drawn or left pressed.
void EsperaNosDados(PainelTeste& t, int pagina) {
    EXPECT_EQ(t.Pressionado(), 0);
    EXPECT_EQ(t.capa->Acoplada(), t.cargas);
    EXPECT_TRUE(t.cargas->isVisible());
    EXPECT_EQ(t.cargas->Pasta->currentIndex(), pagina);
    EXPECT_EQ(t.capa->JanelaDesenho(), nullptr);
    EXPECT_TRUE(t.Chamadas.empty());
    EXPECT_EQ(t.estado.TrocandoSecao, 0);
    for (const char* id : {"ID_Desenho", "ID_Esforco", "ID_Armadura"}) EXPECT_EQ(t.Estado(id), 0) << id;
}

TEST(DiscoNaSaida, CadaRecusaDizOErroDoDiscoEFicaNosDados) {
    ContaCorridas corridas; // outlives the program that reports to it
    PainelTeste t;
    auto& ctx = t.p.ctx;
    t.EscolheCalculo("0");
    ctx.progresso = &corridas;
    t.Abre();
    t.Clica(1); // the calculation runs and passes
    ASSERT_EQ(t.Pressionado(), 1);
    ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    t.Clica(0);
    constexpr int pagina = 2;
    t.cargas->Pasta->setCurrentIndex(pagina);
    const auto gravados = LeResultadosGravados(*ctx.BancoDados);
    ASSERT_TRUE(gravados);
    for (const SaidaDosDados& s : kSaidasDosDados)
        for (const Passo passo : {Passo::Abertura, Passo::Exame, Passo::Leitura})
            for (const auto& [nome, assinatura] : gravados->Arquivos) {
                // A file the run did not write is opened by no reading; an empty one is read by no call.
                if (!assinatura || (passo == Passo::Leitura && assinatura->Tamanho == 0)) continue;
                SCOPED_TRACE(std::string(s.nome) + ", " + NomePasso(passo) + " of " + nome);
                t.p.dialogos.Mostradas.clear();
                t.Chamadas.clear();
                {
                    DiscoQueRecusa disco(passo, nome);
                    SaiDosDados(t, s);
                    EXPECT_GE(disco.Recusados(), 1);
                }
                ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloErroDisco});
                EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, ErroDoDisco(EIO).Descricao + "\rNada foi gravado.");
                EsperaNosDados(t, pagina);
                // The refusal found nothing amiss in the results: they stand as the run left them.
                EXPECT_EQ(ctx.CalculoEfetuado, Verdadeiro);
            }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ctx.PastaDados() + "Erros.txt")));
    for (const SaidaDosDados& s : kSaidasDosDados) {
        SCOPED_TRACE(std::string(s.nome) + ", the disk well again");
        t.p.dialogos.Mostradas.clear();
        t.Chamadas.clear();
        SaiDosDados(t, s);
        EXPECT_TRUE(t.Titulos().empty());
        EXPECT_EQ(t.Pressionado(), s.secao);
        EXPECT_EQ(t.Chamadas, std::vector<std::string>{RotinaDaSecao(s.secao)});
        t.Clica(0);
    }
    EXPECT_EQ(corridas.Corridas, 1);
    ctx.progresso = &t.p.progresso;
}

} // namespace
} // namespace vendrix::teste
