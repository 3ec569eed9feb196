// A calculation whose beam form-work lost all its section rows, all its segment rows, or one section:
// asked for a result section (Pórtico), its run is refused once in words naming the form-work and what it lacks,
// the calculation screen stays there to be used, and nothing reaches the box for the developer.
#include "painel_apoio.h"

#include "data/faixas_calculo.h"
#include "dbengine/database.h"

#include <QFile>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vendrix::teste {
namespace {

TEST(FormaSemSecoes, OneBoxNamingTheFormWorkAndTheScreenStaysUsable) {
    struct Caso {
        const char* tabela;
        const char* falta;
        const char* quais;
        const char* condicao = ""; // which of the form-work's rows are lost; all without one
    };
    const Caso casos[] = {{"Secoes", "seções cadastradas", "as seções"},
                          {"Segmentos", "segmentos cadastrados", "os segmentos"},
                          {"Secoes", "a seção 4", "a seção 4", " AND NumeroSecao = 4"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabela);
        PainelTeste t;
        auto& ctx = t.p.ctx;
        t.EscolheCalculo("0");
        ctx.BancoDados->Execute(std::string("DELETE FROM ") + caso.tabela + " WHERE CodigoPeca = ?" + caso.condicao,
                                {static_cast<long long>(t.catalogo.Formas.at("V001"))});
        t.p.ReabreTabelas();
        t.Abre();
        t.p.dialogos.Mostradas.clear();
        t.Clica(1);
        ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloFormaIncompleta});
        EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto,
                  "A fôrma de viga \"" + t.catalogo.NomesFormas.at("V001") + "\" não tem " + caso.falta +
                      ".\r\nCadastre " + caso.quais + " dela em Fôrmas Vigas ou escolha outra viga para o pórtico.");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(ctx.PastaDados() + "Erros.txt")));
        EXPECT_EQ(t.capa->Acoplada(), t.cargas);
        EXPECT_EQ(t.cargas->Pasta->currentIndex(), 0);
        EXPECT_EQ(t.capa->JanelaDesenho(), nullptr);
    }
}

} // namespace
} // namespace vendrix::teste
