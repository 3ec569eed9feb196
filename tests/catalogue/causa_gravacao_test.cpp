// A store of a catalogue editor that fails says why in its cause's own words: the disk's (full, a
// write refused) or the holder's (another program kept the database past the wait), never the box
// for the developer and never nothing. A section measure typed while a form-work is altered reaches
// its row at once: one the row did not take is never shown as if it had, before or after Gravar.
// While the editor browses, a measure typed reaches no row and the boxes say the section as stored.
#include "janela_com_editores.h"

#include "base/erro_disco.h"
#include "base/espera.h"
#include "data/banco_dados.h"
#include "support/falha_gravacao.h"
#include "support/falha_sistema.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace vendrix {
namespace {

enum class Falha { Nenhuma, DiscoCheio, DescargaSemEspaco, GravacaoRecusada, BancoRetido };

// The fault put on the program's database while one lives: a disk that refuses its writes, or finds
// itself full only as the commit flushes them, or another program's transaction that has written
// and holds the file.
class FalhaNoBanco {
public:
    FalhaNoBanco(teste::ProgramaFixture& p, Falha falha) {
        if (falha == Falha::DiscoCheio || falha == Falha::GravacaoRecusada)
            disco_.emplace(p.ctx.BancoDados->Handle(), falha == Falha::DiscoCheio ? SQLITE_FULL : SQLITE_IOERR_WRITE);
        if (falha == Falha::DescargaSemEspaco)
            descarga_.emplace(std::vector<std::string>{"Dezavaza.mdb", "Dezavaza.mdb-journal"}, ENOSPC);
        if (falha == Falha::BancoRetido) {
            outro_ = db::Database::Open(p.arquivo);
            outro_->Execute("BEGIN EXCLUSIVE");
            outro_->Execute("UPDATE Padrao SET Marca = Marca");
        }
    }
    ~FalhaNoBanco() {
        if (outro_) outro_->Execute("ROLLBACK");
    }

private:
    std::optional<teste::FalhaNaGravacao> disco_;
    std::optional<teste::DescargaRecusada> descarga_;
    std::unique_ptr<db::Database> outro_;
};

struct Caso {
    const char* nome;
    Falha falha;
};

const Caso kCasos[] = {
    {"the disk takes it", Falha::Nenhuma},
    {"a full disk", Falha::DiscoCheio},
    {"a full disk found as the commit flushes", Falha::DescargaSemEspaco},
    {"a write the disk refuses", Falha::GravacaoRecusada},
    {"the database held by another program", Falha::BancoRetido},
};

// The one box a failed store shows: the cause's own words.
void EsperaCausa(const teste::ProgramaFixture& p, Falha falha) {
    if (falha == Falha::Nenhuma) {
        EXPECT_TRUE(p.dialogos.Mostradas.empty());
        return;
    }
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    const Mensagem& m = p.dialogos.Mostradas[0];
    switch (falha) {
    case Falha::DiscoCheio:
    case Falha::DescargaSemEspaco:
        EXPECT_EQ(m.Titulo, TituloErroDisco);
        EXPECT_EQ(m.Texto, "O disco está cheio.\rNada foi gravado.");
        break;
    case Falha::GravacaoRecusada:
        EXPECT_EQ(m.Titulo, TituloErroDisco);
        EXPECT_EQ(m.Texto.rfind("Erro de leitura ou gravação no disco", 0), 0u) << m.Texto;
        break;
    default:
        EXPECT_EQ(m.Titulo, TituloPrograma);
        EXPECT_EQ(m.Texto, TextoBancoEmUso(p.arquivo));
        break;
    }
    EXPECT_FALSE(std::filesystem::exists(p.ctx.PastaDados() + "Erros.txt")) << "a fault of the program logged";
}

// One catalogue editor over the fixture (the beam form-works unless told), the connection waiting
// for a busy file as the start-up makes it wait, briefly.
struct Editor : JanelaComEditores {
    explicit Editor(const char* comando = "ID_FormaVigas") : JanelaComEditores("causa_gravacao") {
        p.ctx.Calculo.EsperaTrava = std::chrono::milliseconds(100);
        EsperaBancoOcupado(*p.ctx.BancoDados, [this] { return AvisoDoContexto(p.ctx, p.ctx.Calculo.EsperaTrava); });
        Comando(comando);
    }
    // The stored height of the current form-work's section 2.
    double AlturaGuardada() {
        return Valor("SELECT H FROM Secoes WHERE NumeroSecao = 2 AND CodigoPeca = " +
                     std::to_string(p.ctx.Forma.CodigoPecaAtual));
    }
};

TEST(CausaGravacao, ASectionMeasureTheRowDidNotTakeIsSaidAndNeverShown) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        Editor j;
        auto& p = j.p;
        j.Comando("ID_Alterar");
        j.elementos->DefineTextoS(0, "S02");
        const double guardada = j.AlturaGuardada();
        ASSERT_DOUBLE_EQ(j.elementos->CaixaS[1]->Valor(), guardada);
        const double digitada = guardada - 6;
        p.dialogos.Mostradas.clear();
        {
            FalhaNoBanco falha(p, c.falha);
            j.elementos->CaixaS[1]->DefineValor(digitada);
        }
        EsperaCausa(p, c.falha);
        const double naLinha = c.falha == Falha::Nenhuma ? digitada : guardada;
        EXPECT_DOUBLE_EQ(j.AlturaGuardada(), naLinha);
        EXPECT_DOUBLE_EQ(j.elementos->CaixaS[1]->Valor(), naLinha) << "the box shows what the row holds";
        EXPECT_DOUBLE_EQ(p.ctx.Forma.GeometriaSecao.H, naLinha);

        // Gravar stores the form-work with the section as the boxes show it.
        p.dialogos.Mostradas.clear();
        j.Comando("ID_Gravar");
        EXPECT_TRUE(p.dialogos.Mostradas.empty());
        EXPECT_DOUBLE_EQ(j.AlturaGuardada(), naLinha);
        j.elementos->DefineTextoS(0, "S02");
        EXPECT_DOUBLE_EQ(j.elementos->CaixaS[1]->Valor(), naLinha);
    }
}

// "Atualizar Desenho" stores the dominant section and the derived ones: a store that fails says why,
// and the measures typed stay in their boxes for Gravar.
TEST(CausaGravacao, TheRedrawsStoreThatFailsSaysWhy) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        Editor j;
        auto& p = j.p;
        j.Comando("ID_Alterar");
        const double b1 = j.elementos->CaixaT[0]->Valor() + 4;
        j.elementos->CaixaT[0]->DefineValor(b1);
        p.dialogos.Mostradas.clear();
        {
            FalhaNoBanco falha(p, c.falha);
            j.elementos->BotaoRedesenho->click();
        }
        EsperaCausa(p, c.falha);
        EXPECT_DOUBLE_EQ(j.elementos->CaixaT[0]->Valor(), b1);
        p.dialogos.Mostradas.clear();
        j.Comando("ID_Gravar");
        EXPECT_TRUE(p.dialogos.Mostradas.empty());
        EXPECT_DOUBLE_EQ(j.Valor("SELECT B1 FROM Elementos WHERE CodigoPeca = " + std::to_string(p.ctx.Forma.CodigoPecaAtual)),
                         b1);
    }
}

// A form-work or a gauge stored while another program holds the database past the wait: the holder's
// words, not the box for the developer; the edit stays open, and Gravar once the file is free stores it.
TEST(CausaGravacao, AStoreWhileAnotherProgramHoldsTheDatabaseSaysSo) {
    for (const bool vigas : {true, false}) {
        SCOPED_TRACE(vigas ? "form-work" : "gauge");
        Editor j(vigas ? "ID_FormaVigas" : "ID_Bitolas");
        auto& p = j.p;
        j.Comando("ID_Alterar");
        const std::string consulta = vigas ? "SELECT M03 FROM Elementos WHERE CodigoPeca = " +
                                                 std::to_string(p.ctx.Forma.CodigoPecaAtual)
                                           : std::string("SELECT Area FROM Ferragem WHERE Bitola = 3.4");
        const double antes = j.Valor(consulta);
        if (vigas) j.elementos->CaixaP[3]->DefineTexto(QStringLiteral("500"));
        else j.ferragem->TextoB[1]->DefineTexto(QStringLiteral("0,1"));
        p.dialogos.Mostradas.clear();
        {
            FalhaNoBanco falha(p, Falha::BancoRetido);
            j.Comando("ID_Gravar");
        }
        EsperaCausa(p, Falha::BancoRetido);
        EXPECT_EQ(j.Valor(consulta), antes);
        p.dialogos.Mostradas.clear();
        j.Comando("ID_Gravar");
        EXPECT_TRUE(p.dialogos.Mostradas.empty());
        EXPECT_NE(j.Valor(consulta), antes);
    }
}

// While the editor browses, a measure typed into a section box reaches no row, and the boxes say the
// section as stored again at once.
TEST(CausaGravacao, WhileBrowsingTheSectionBoxesSayTheStoredSection) {
    Editor j;
    j.elementos->DefineTextoS(0, "S02");
    const double guardada = j.AlturaGuardada();
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const double antes = j.elementos->CaixaS[i]->Valor();
        j.elementos->CaixaS[i]->DefineValor(antes + 7);
        EXPECT_DOUBLE_EQ(j.elementos->CaixaS[i]->Valor(), antes);
    }
    EXPECT_DOUBLE_EQ(j.AlturaGuardada(), guardada);
    EXPECT_DOUBLE_EQ(j.p.ctx.Forma.GeometriaSecao.H, guardada);
    EXPECT_TRUE(j.p.dialogos.Mostradas.empty());
}

} // namespace
} // namespace vendrix

