// One slope per calculation: the rafter the analysis takes, the one the bar layout lays (and the
// reinforcement drawings and the bar list read it by), the beam's self-weight length, the diagrams'
// frame, the frame sheet's beam and the report's "Inclinação da Cobertura" all stand at the beam
// form-work's slope, for the three beam models, whether the calculation states that slope or, after a
// form-work edit, another.
#include "results/memoria_calculo.h"
#include "results/saida_folha.h"

#include "base/numeros.h"
#include "cadengine/cad_api.h"
#include "data/vao_forma_viga.h"
#include "drawings/frame/estado_diagramas.h"
#include "drawings/frame/estrutura_diagrama.h"
#include "drawings/frame/folha_portico.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/extremos_barras.h"
#include "engine/registros_resultado.h"
#include "engine/support/fixture_programa.h"
#include "support/tipos_linha_programa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

TEST(InclinacaoUnica, EveryConsumerTakesTheFormWorksSlope) {
    struct Caso {
        const char* calculo; // fixture calculation key
        const char* modelo;
        double inclinacaoGravada; // degrees, as the row states it
    };
    const double daForma = teste::InclinacaoFixture;
    const Caso casos[] = {{"0", "V001", daForma}, {"0R", "V002", daForma}, {"1", "V003", daForma},
                          {"0", "V001", 5},       {"0R", "V002", 5},       {"1", "V003", 5}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " stating " + std::to_string(c.inclinacaoGravada));
        teste::ProgramaFixture p("inclinacao_unica");
        const auto cat = teste::PreencheCatalogo(p);
        auto& ctx = p.ctx;
        teste::TiposDeLinhaDoPrograma(p.pasta);
        const auto codigo = cat.Calculos.at(c.calculo);
        ctx.BancoDados->Execute("UPDATE Calculos SET Inclinacao = ? WHERE CodigoCalculo = ?",
                                {c.inclinacaoGravada, static_cast<long long>(codigo)});
        p.ReabreTabelas();
        teste::TornaCorrente(p, codigo);
        ASSERT_EQ(ctx.CalculoAtual.ModeloViga, c.modelo);
        p.dialogos.RespostaPadrao = RespostaSim;

        // The analysed rafter: where the analysis looks its last beam station up, along the rafter.
        double rafterAnalisado = 0;
        ASSERT_TRUE(ExecutaCalculo(ctx, EtapasDoProjeto(), [&](double posicao, std::int16_t tipo) {
            if (tipo == 1) rafterAnalisado = std::max(rafterAnalisado, posicao * 100);
            return InerciaNaPosicao(ctx, posicao, tipo);
        }));
        ASSERT_FALSE(EhVerdadeiro(ctx.ErroCalculo)) << ctx.CodigoErro;
        const double angulo = GrausParaRadianos(daForma);
        const double rafter = ctx.CalculoAtual.Vao * 50 / std::cos(angulo);
        EXPECT_NEAR(rafterAnalisado, rafter, 1e-9);
        // A form-work that states a slope other than the row's is said before the run.
        const auto avisos = std::count_if(p.dialogos.Mostradas.begin(), p.dialogos.Mostradas.end(),
                                          [](const auto& m) { return m.Titulo == "Inclinação da Cobertura"; });
        EXPECT_EQ(avisos, c.inclinacaoGravada == daForma ? 0 : 1);

        // The layout's rafter, which the reinforcement drawings and the bar list read the runs by.
        EXPECT_NEAR(ComprimentoInclinadoViga(ctx), rafter, 1e-9);
        // The beam weighed along the same rafter.
        EXPECT_NEAR(ctx.Forma.ComprimentoViga * 100, rafter, 1e-9);

        // The diagrams draw the frame that was analysed.
        EstadoDiagramas est;
        DesenhaEstrutura(ctx, CadCreate(), 0, est);
        EXPECT_NEAR(ctx.Forma.AnguloInclinacao, angulo, 1e-12);
        EXPECT_NEAR(est.AlturaCumeeira, std::tan(angulo) * ctx.CalculoAtual.Vao * 50, 1e-9);

        // The frame sheet turns the beam by the same slope.
        ctx.Desenho.JanelaDesenho = 0;
        ctx.Desenho.DesenhoPrincipal = CadCreate();
        ctx.Desenho.InclinacaoDesenho = 0;
        DesenharPortico(ctx);
        EXPECT_NEAR(ctx.Desenho.InclinacaoDesenho, angulo, 1e-12);

        // The report states it.
        const auto linhas = resultados::LinhasMemoria(resultados::EntradaDaMemoria(ctx, "25"),
                                                      FlechaETirante{4000, 1});
        const auto linha = std::find_if(linhas.begin(), linhas.end(), [](const auto& l) { return l.Numero == 35; });
        ASSERT_NE(linha, linhas.end());
        EXPECT_EQ(linha->Texto, "Inclinação da Cobertura (em graus): 11,3099\n");
    }
}

} // namespace
} // namespace vendrix
