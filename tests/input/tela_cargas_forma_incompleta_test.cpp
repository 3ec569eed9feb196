// The calculation screen on a calculation whose form-work lost all its section rows or all its segment
// rows, or one its model lays: its status line and Gravar name the form-work and what it lacks, Gravar on the box that chooses
// it, storing nothing.
#include "support/linhas_tabela.h"
#include "tela_teste.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

TEST(TelaCargasFormaIncompleta, GravarNamesTheFormWorkAndWhatItLacks) {
    struct Caso {
        const char* nome;
        bool viga;
        const char* tabela;
        const char* falta; // after "a fôrma de viga/pilar "<name>" "
        const char* remedio;
        const char* condicao = ""; // which of the form-work's rows are lost; all without one
    };
    const Caso casos[] = {
        {"a beam without sections", true, "Secoes", "não tem seções cadastradas",
         "Cadastre as seções dela em Fôrmas Vigas ou escolha outra viga para o pórtico"},
        {"a column without segments", false, "Segmentos", "não tem segmentos cadastrados",
         "Cadastre os segmentos dela em Fôrmas de Pilares ou escolha outro pilar para o pórtico"},
        {"a beam without its section 3", true, "Secoes", "não tem a seção 3",
         "Cadastre a seção 3 dela em Fôrmas Vigas ou escolha outra viga para o pórtico", " AND NumeroSecao = 3"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TelaTeste t;
        auto& banco = *t.p.ctx.BancoDados;
        InsereCalculoFixture(banco, CalculoFixture(0, false, t.Pilar, t.Viga, "Obra"));
        const std::string forma = caso.viga ? t.Viga : t.Pilar;
        banco.Execute(std::string("DELETE FROM ") + caso.tabela +
                          " WHERE CodigoPeca = (SELECT CodigoPeca FROM Elementos WHERE NomePeca = ?)" + caso.condicao,
                      {forma});
        t.p.ReabreTabelas();
        const std::string falta =
            std::string("a fôrma de ") + (caso.viga ? "viga" : "pilar") + " \"" + forma + "\" " + caso.falta;
        auto& tela = t.Abre();
        // Shown, the calculation's pieces cannot be weighed: the status line says why.
        EXPECT_EQ(t.Ultimo(t.amb.Status), "Não foi possível calcular o peso da peça: " + falta + ".");
        const std::string antes = Linhas(t.p.arquivo, "Calculos");

        tela.Alterando();
        t.Valor(7, 1.5);
        EXPECT_FALSE(tela.Gravando(true));
        const auto& caixa = t.p.dialogos.Mostradas.back();
        EXPECT_EQ(caixa.Titulo, "Fôrma incompleta");
        EXPECT_EQ(caixa.Texto, "A" + falta.substr(1) + ".\r\n" + caso.remedio + ".");
        EXPECT_EQ(tela.CodigoValidacao, caso.viga ? 4 : 3);
        EXPECT_EQ(tela.Pasta->currentIndex(), 0);
        EXPECT_TRUE(t.TemFoco(caso.viga ? 4 : 3));
        EXPECT_EQ(Linhas(t.p.arquivo, "Calculos"), antes);
    }
}

} // namespace
