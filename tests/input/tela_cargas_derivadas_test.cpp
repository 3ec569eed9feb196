// A change of a box whose derived box is read from the database (the beam's slope, the tie rod's
// area) while the database refuses the read: one box in words, and the changed box, the derived box
// and the calculation in memory as before the change. Once the refusal ends the same change works.
#include "tela_teste.h"

#include "data/espera_banco.h"
#include "support/banco_recusado.h"

#include <gtest/gtest.h>

using namespace vendrix;
using namespace vendrix::teste;

TEST(TelaCargasDerivadas, MudancaCujaLeituraERecusadaEDitaEDesfeita) {
    struct Caso {
        int caixa;     // the box the user changes
        int derivada;  // the box worked out from it
        bool porTexto; // the box takes a text (the beam), else a number
        double valor;
    };
    const Caso casos[] = {{4, 25, true, 0}, {13, 15, false, 3}, {14, 15, false, 20}};
    for (const RecusaBanco recusa : {RecusaBanco::BancoTomado, RecusaBanco::Disco}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::to_string(c.caixa) + (recusa == RecusaBanco::Disco ? " disco" : " banco tomado"));
            TelaTeste t;
            InsereCalculoFixture(*t.p.ctx.BancoDados, CalculoFixture(0, false, t.Pilar, t.Viga, "Obra"));
            t.p.ReabreTabelas();
            TelaCargas& tela = t.Abre();
            ASSERT_TRUE(tela.Alterando());
            const QString mudada = t.Caixa(c.caixa).Texto(), derivada = t.Caixa(c.derivada).Texto();
            const CalculoAtualDados antes = t.p.ctx.CalculoAtual;
            const std::size_t ditas = t.p.dialogos.Mostradas.size();
            auto muda = [&] {
                if (c.porTexto) t.Texto(c.caixa, t.Viga2);
                else t.Valor(c.caixa, c.valor);
            };
            ComBancoRecusado(*t.p.ctx.BancoDados, recusa, muda);
            ASSERT_EQ(t.p.dialogos.Mostradas.size(), ditas + 1);
            if (recusa == RecusaBanco::BancoTomado) {
                EXPECT_EQ(t.p.dialogos.Mostradas.back().Texto, TextoBancoEmUso(t.p.arquivo));
            }
            EXPECT_EQ(t.Caixa(c.caixa).Texto(), mudada);
            EXPECT_EQ(t.Caixa(c.derivada).Texto(), derivada);
            EXPECT_EQ(t.p.ctx.CalculoAtual.NomeViga, antes.NomeViga);
            EXPECT_EQ(t.p.ctx.CalculoAtual.Inclinacao, antes.Inclinacao);
            EXPECT_EQ(t.p.ctx.CalculoAtual.TiranteQde, antes.TiranteQde);
            EXPECT_EQ(t.p.ctx.CalculoAtual.TiranteBitola, antes.TiranteBitola);
            EXPECT_EQ(t.p.ctx.CalculoAtual.TiranteArea, antes.TiranteArea);
            EXPECT_TRUE(EhVerdadeiro(t.p.ctx.EmAlteracao));
            // The refusal over, the same change goes through and is followed.
            muda();
            EXPECT_EQ(t.p.dialogos.Mostradas.size(), ditas + 1);
            EXPECT_NE(t.Caixa(c.caixa).Texto(), mudada);
            // Both beams of the fixture lie at the same slope: only the tie rod's area changes.
            if (c.derivada == 15) {
                EXPECT_NE(t.Caixa(c.derivada).Texto(), derivada);
            }
            if (c.porTexto) {
                EXPECT_EQ(t.p.ctx.CalculoAtual.NomeViga, t.Viga2);
            }
        }
    }
}
