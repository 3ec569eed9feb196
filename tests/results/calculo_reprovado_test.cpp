// A calculation whose run fails a check, left for a result section again after its message: every way
// out of the calculation screen (the section buttons and the same choices in the menu) runs it again,
// its checks and its message with it, and nothing of the refused design is shown. A calculation that
// passed is not run again.
#include "saida_dados_apoio.h"

#include "data/descarte_resultados.h"
#include "dbengine/database.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "shell/ferramentas.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vendrix::teste {
namespace {

void GravaNoCalculo(PainelTeste& t, const char* coluna, double valor) {
    t.p.ctx.BancoDados->Execute(std::string("UPDATE Calculos SET ") + coluna + " = ? WHERE CodigoCalculo = ?",
                                {valor, static_cast<long long>(t.p.ctx.CalculoAtual.CodigoCalculo)});
}

// Calculation "0" stored with the tie rod's yield stress that gives it safety coefficient `alvo`,
// worked out from a run of it as stored; that run's results are withdrawn as a stored edit withdraws
// them.
void TiranteComCoeficiente(PainelTeste& t, double alvo) {
    auto& ctx = t.p.ctx;
    TornaCorrente(t.p, t.catalogo.Calculos.at("0"));
    ASSERT_TRUE(ExecutaCalculo(ctx, EtapasDoProjeto()));
    ASSERT_GT(ctx.Calculo.CoeficienteTirante, 2.0);
    GravaNoCalculo(t, "TiranteTensao", ctx.CalculoAtual.TiranteTensao * alvo / ctx.Calculo.CoeficienteTirante);
    DescartaResultados(ctx);
    ctx.CalculoEfetuado = Falso;
}

struct Caso {
    const char* nome;
    const char* calculo;
    std::function<void(PainelTeste&)> prepara;
    std::vector<std::string> titulos; // the boxes of one run, in order; none for a run that passes
    int pagina;                       // of the calculation screen, after the failure's message
};

const Caso kCasos[] = {
    {"tie rod breaks", "0", [](PainelTeste& t) { TiranteComCoeficiente(t, 0.5); }, {"Tirante Rompe! Verifique."}, 1},
    {"tie rod insufficient", "0", [](PainelTeste& t) { TiranteComCoeficiente(t, 1.25); }, {"Tirante insuficiente"}, 1},
    {"deflection refused at its question", "1R",
     [](PainelTeste& t) {
         // The hinged shed without tie rod on the softest concrete and the strictest limit the
         // screen takes bends past L/500; the user answers No.
         TornaCorrente(t.p, t.catalogo.Calculos.at("1R"));
         GravaNoCalculo(t, "Flecha", 500);
         GravaNoCalculo(t, "OpcaoFck", 0);
         GravaNoCalculo(t, "ModuloEc", 10000);
         t.p.dialogos.RespostaPadrao = RespostaNao;
     },
     {"Deformação Excessiva", "Deformação Excessiva"}, 3},
    {"passes", "0", [](PainelTeste&) {}, {}, 0},
};

TEST(CalculoReprovado, CadaSaidaDosDadosCalculaDeNovoEMostraAMensagem) {
    for (const Caso& c : kCasos)
        for (const SaidaDosDados& s : kSaidasDosDados) {
            SCOPED_TRACE(std::string(c.nome) + ", " + s.nome);
            ContaCorridas corridas; // outlives the program that reports to it
            PainelTeste t;
            auto& ctx = t.p.ctx;
            t.EscolheCalculo(c.calculo);
            c.prepara(t);
            ctx.progresso = &corridas;
            t.Abre();
            ASSERT_EQ(t.Pressionado(), 0);
            const bool falha = !c.titulos.empty();
            // The first departure and the one after it, by the same way.
            for (int vez = 1; vez <= 2; ++vez) {
                SCOPED_TRACE(vez);
                t.p.dialogos.Mostradas.clear();
                t.Chamadas.clear();
                SaiDosDados(t, s);
                EXPECT_EQ(corridas.Corridas, falha ? vez : 1);
                if (!falha) {
                    EXPECT_TRUE(t.Titulos().empty());
                    EXPECT_EQ(t.Pressionado(), s.secao);
                    EXPECT_EQ(t.Chamadas, std::vector<std::string>{RotinaDaSecao(s.secao)});
                    t.Clica(0);
                    continue;
                }
                EXPECT_EQ(t.Titulos(), c.titulos);
                // Back on the calculation screen, on the page of the data to correct, and nothing of
                // the refused design drawn.
                EXPECT_EQ(t.Pressionado(), 0);
                EXPECT_EQ(t.capa->Acoplada(), t.cargas);
                EXPECT_EQ(t.cargas->Pasta->currentIndex(), c.pagina);
                EXPECT_EQ(t.capa->JanelaDesenho(), nullptr);
                EXPECT_TRUE(t.Chamadas.empty());
                EXPECT_EQ(ctx.CalculoEfetuado, Falso);
                EXPECT_EQ(ctx.ErroCalculo, Falso);
                EXPECT_EQ(t.estado.TrocandoSecao, 0);
                // No section tool is left pressed for a section not shown.
                for (const char* id : {"ID_CadastroDezavaza", "ID_Desenho", "ID_Esforco", "ID_Armadura"})
                    EXPECT_EQ(t.Estado(id), 0) << id;
            }
        }
}

} // namespace
} // namespace vendrix::teste
