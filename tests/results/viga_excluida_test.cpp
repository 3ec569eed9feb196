// A calculation whose beam form-work another program deleted: shown, it says so once; asked for a
// result section, its run is refused in the calculation screen's own words, once, and the screen
// stays there to be used, never the box for the developer.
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

TEST(VigaExcluida, UmaCaixaNasPalavrasDaTelaEATelaContinuaUsavel) {
    for (const int secao : {1, 2, 3}) {
        SCOPED_TRACE(secao);
        PainelTeste t;
        auto& ctx = t.p.ctx;
        t.EscolheCalculo("0");
        for (const char* tabela : {"Segmentos", "Secoes", "Elementos"})
            ctx.BancoDados->Execute(std::string("DELETE FROM ") + tabela + " WHERE CodigoPeca = ?",
                                    {static_cast<long long>(t.catalogo.Formas.at("V001"))});
        t.p.ReabreTabelas();
        t.Abre();
        ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, "Nome da Viga não encontrado");

        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            t.p.dialogos.Mostradas.clear();
            t.Clica(secao);
            ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloValidacao});
            EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, "Escolha uma viga para o pórtico");
            EXPECT_FALSE(QFile::exists(QString::fromStdString(ctx.PastaDados() + "Erros.txt")));
            // The calculation screen, on the page of the beam, with what browsing offers.
            EXPECT_EQ(t.Pressionado(), 0);
            EXPECT_EQ(t.capa->Acoplada(), t.cargas);
            EXPECT_TRUE(t.cargas->isVisible());
            EXPECT_EQ(t.cargas->Pasta->currentIndex(), 0);
            EXPECT_EQ(t.capa->JanelaDesenho(), nullptr);
            EXPECT_TRUE(t.Chamadas.empty());
            for (const char* id : {"ID_Retornar", "ID_Inserir", "ID_Alterar", "ID_Excluir"})
                EXPECT_TRUE(t.Disponivel(id)) << id;
            EXPECT_EQ(t.estado.TrocandoSecao, 0);
        }
    }
}

} // namespace
} // namespace vendrix::teste
