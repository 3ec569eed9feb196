// The calculation screen's lists of form-works and gauges at Inserir and Alterar, after the catalogues
// changed under the loaded screen: the lists hold what the catalogues hold, and the boxes and the
// chosen gauges keep what the calculation shown names, a form-work the catalogue lost among them.
#include "base/numeros.h"
#include "dbengine/database.h"
#include "support/itens_lista.h"
#include "tela_teste.h"

#include <gtest/gtest.h>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

// What the screen shows of the calculation: the form-work and gauge boxes and the chosen gauges.
QStringList Mostrado(const TelaCargas& tela) {
    QStringList v;
    for (int i : {3, 4, 11, 14}) v << tela.TextoC[i]->Texto();
    return v << ItensDaLista(tela.Lista[1]);
}

} // namespace

TEST(TelaCargasListas, InserirEAlterarLeemOsCatalogos) {
    struct Caso {
        const char* nome;
        int caixa;             // the box whose list is checked (11: the gauges, also both gauge lists)
        const char* mudanca;   // SQL run on the catalogue after the screen was loaded
        std::string presente;  // in the list afterwards
        std::string ausente;   // no longer in it
    };
    const Caso casos[] = {
        {"pilar inserido", 3, "INSERT INTO Elementos (NomePeca, TipoPeca) VALUES ('Pilar novo', 0)", "Pilar novo", ""},
        {"viga renomeada", 4, "UPDATE Elementos SET NomePeca = 'Viga V002 nova' WHERE NomePeca = 'Viga V002'",
         "Viga V002 nova", "Viga V002"},
        // The calculation shown keeps naming its column, which the catalogue no longer holds.
        {"pilar do calculo excluido", 3, "DELETE FROM Elementos WHERE TipoPeca = 0", "", "Pilar P001 25x40"},
        {"bitola inserida", 11, "INSERT INTO Ferragem (Bitola, Area, Peso) VALUES (14, 1.539, 1.208)",
         TextoNumero(14), ""},
        {"bitola alterada", 11, "UPDATE Ferragem SET Bitola = 28 WHERE Bitola = 32", TextoNumero(28),
         TextoNumero(32)},
        {"bitola excluida", 11, "DELETE FROM Ferragem WHERE Bitola = 32", "", TextoNumero(32)},
    };
    for (const Caso& c : casos) {
        for (const bool insere : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (insere ? " / Inserir" : " / Alterar"));
            TelaTeste t;
            InsereCalculoFixture(*t.p.ctx.BancoDados, CalculoFixture(0, false, t.Pilar, t.Viga, "Obra"));
            t.p.ReabreTabelas();
            auto& tela = t.Abre();
            const QStringList antes = Mostrado(tela);
            ASSERT_EQ(antes.at(0).toStdString(), t.Pilar);
            t.p.ctx.BancoDados->Execute(c.mudanca);
            t.p.ReabreTabelas();
            if (insere) tela.Inserindo();
            else tela.Alterando();
            std::vector<QStringList> listas{tela.TextoC[c.caixa]->Itens()};
            if (c.caixa == 11) {
                listas.push_back(tela.TextoC[14]->Itens());
                listas.push_back(ItensDaLista(tela.Lista[0]) + ItensDaLista(tela.Lista[1]));
            }
            for (const QStringList& l : listas) {
                const std::string itens = l.join('|').toStdString();
                if (!c.presente.empty()) {
                    EXPECT_TRUE(l.contains(QString::fromStdString(c.presente))) << itens;
                }
                if (!c.ausente.empty()) {
                    EXPECT_FALSE(l.contains(QString::fromStdString(c.ausente))) << itens;
                }
            }
            if (!insere) {
                EXPECT_EQ(Mostrado(tela).join('|').toStdString(), antes.join('|').toStdString());
            }
            tela.Gravando(false);
        }
    }
}
