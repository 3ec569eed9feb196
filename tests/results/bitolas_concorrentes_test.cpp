// The gauge change's rerun while another program stores other gauges in the calculation's row: the
// database never vouches for files designed with gauges the row no longer holds.
#include "bitola_apoio.h"

#include "results/mudanca_bitola.h"

#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "data/descarte_resultados.h"
#include "dbengine/database.h"
#include "support/apos_instrucao.h"
#include "support/outro_programa_sql.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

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

} // namespace
