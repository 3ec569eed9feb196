// The one slope of a frame whose rafters are V001, V002 or V003 form-works: the form-work's own, taken
// by the screen's checks, the run's check, the analysis, the design and the layout alike, worked out
// from the stored rows at every run; and the notice a calculation stating another slope gets before
// its run.
#include "engine/inclinacao_portico.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/faixas_calculo.h"
#include "data/programa.h"
#include "data/vao_forma_viga.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"
#include "engine/verifica_entrada.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>

namespace vendrix {
namespace {

constexpr double InclinacaoDasFormas = 11.3099; // the fixture beams' own slope, degrees

std::map<std::string, std::string> BytesDosResultados(const Programa& ctx) {
    std::map<std::string, std::string> bytes;
    for (const auto& nome : ArquivosResultado()) {
        std::ifstream in(ctx.PastaDados() + nome, std::ios::binary);
        bytes[nome] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return bytes;
}

struct Caso {
    const char* chave; // the fixture calculation
    const char* modelo;
    std::optional<double> inclinacao; // stored in its row; none: as the fixture stores it
};

const Caso Casos[] = {{"0", "V001", std::nullopt},  {"0", "V001", 5.0},  {"0", "V001", 25.0},
                      {"0R", "V002", std::nullopt}, {"0R", "V002", 5.0}, {"0R", "V002", 25.0},
                      {"1", "V003", std::nullopt},  {"1", "V003", 5.0},  {"1", "V003", 25.0}};

std::string Nome(const Caso& c) {
    return std::string(c.modelo) + " at " + (c.inclinacao ? TextoNumero(*c.inclinacao) : "its stored slope");
}

struct InclinacaoPortico : ::testing::Test {
    teste::ProgramaFixture f{"inclinacao"};
    teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    Programa& ctx = f.ctx;

    // The calculation of the case made current from its row, its slope stored first.
    void Corrente(const Caso& c) {
        const auto codigo = cat.Calculos.at(c.chave);
        if (c.inclinacao)
            ctx.BancoDados->Execute("UPDATE Calculos SET Inclinacao = ? WHERE CodigoCalculo = ?",
                                    {*c.inclinacao, static_cast<long long>(codigo)});
        f.ReabreTabelas();
        teste::TornaCorrente(f, codigo);
    }
    std::size_t AvisosDeInclinacao() const {
        std::size_t n = 0;
        for (const auto& m : f.dialogos.Mostradas) n += m.Titulo == "Inclinação da Cobertura";
        return n;
    }
};

// Calculated twice in the same program, the second time without its row loaded again (as the
// window does once an edit withdrew the results), a calculation writes the same bytes. The run
// takes the form-work's slope whatever the row states, so every file of every stored slope is the
// one of the slope the form-work has: forces, deflections, the piece's weight and handling moments,
// the design and the bars.
TEST_F(InclinacaoPortico, TwoRunsOfTheSameStoredCalculationWriteTheSameFiles) {
    std::map<std::string, std::map<std::string, std::string>> comoGravado;
    for (const Caso& c : Casos) {
        SCOPED_TRACE(Nome(c));
        Corrente(c);
        f.dialogos.Mostradas.clear();
        ASSERT_TRUE(ExecutaCalculo(ctx, EtapasDoProjeto()));
        ASSERT_FALSE(EhVerdadeiro(ctx.ErroCalculo)) << ctx.CodigoErro;
        const auto primeira = BytesDosResultados(ctx);

        ctx.CalculoEfetuado = Falso;
        ASSERT_TRUE(ExecutaCalculo(ctx, EtapasDoProjeto()));
        ASSERT_FALSE(EhVerdadeiro(ctx.ErroCalculo)) << ctx.CodigoErro;
        const auto segunda = BytesDosResultados(ctx);
        for (const auto& [nome, bytes] : primeira) {
            // The shed without tie rod leaves its tie file empty.
            if (nome != ArquivoTirante) {
                EXPECT_FALSE(bytes.empty()) << nome;
            }
            EXPECT_TRUE(bytes == segunda.at(nome)) << nome;
        }
        // One notice before each run whose row states another slope than the form-work's.
        EXPECT_EQ(AvisosDeInclinacao(), c.inclinacao ? 2u : 0u);

        if (!c.inclinacao) comoGravado[c.chave] = primeira;
        else
            for (const auto& [nome, bytes] : primeira) EXPECT_TRUE(bytes == comoGravado.at(c.chave).at(nome)) << nome;
    }
}

// The screen states and checks the span at the slope the run checks it at: the largest span it
// states is the largest the run takes, and a centimetre more is refused by both.
TEST_F(InclinacaoPortico, TheScreenAndTheRunCheckTheSpanAtTheSameSlope) {
    for (const Caso& c : Casos) {
        SCOPED_TRACE(Nome(c));
        Corrente(c);
        const auto forma = FormaVigaDoCalculo(ctx);
        ASSERT_TRUE(forma);
        const double esperado = VaoMaximoPortico(*forma, GrausParaRadianos(InclinacaoDasFormas));
        ASSERT_GT(esperado, 0);
        EXPECT_EQ(LimitesDoPrograma(ctx).VaoMaximoPortico(), esperado);
        for (const double vao : {esperado, esperado + 0.01}) {
            SCOPED_TRACE(vao);
            const bool cabe = vao == esperado;
            ctx.CalculoAtual.Vao = vao;
            EXPECT_EQ(VerificaValoresCalculo(ctx.CalculoAtual, LimitesDoPrograma(ctx)).has_value(), !cabe);
            if (cabe) {
                EXPECT_EQ(VerificaEntradaCalculo(ctx).Graus(), InclinacaoDasFormas);
            } else {
                EXPECT_THROW(VerificaEntradaCalculo(ctx), ErroExecucao);
            }
        }
    }
}

TEST(TextoInclinacaoDiferente, SaysWhichSlopeTheRunTakes) {
    DefineSeparadorDecimal(',');
    struct {
        const char* nome;
        double inclinacao;
        std::optional<double> propria;
        std::optional<std::string> texto;
    } casos[] = {
        {"the same slope", 11.3099, 11.3099, std::nullopt},
        {"no slope of its own", 5, std::nullopt, std::nullopt},
        {"alike in fifteen digits", 11.3099, 11.3099 + 1e-15, std::nullopt},
        {"another slope", 25, 11.3099,
         "A inclinação da cobertura deste cálculo (25 graus) não é a da fôrma da viga \"Viga V002\" (11,3099 "
         "graus).\r\nO pórtico será calculado com a inclinação da fôrma.\r\nO peso próprio e as cargas no pórtico "
         "são os gravados neste cálculo, com a inclinação de 25 graus. Ao alterar o cálculo, o peso próprio "
         "gravado só é trocado pelo da inclinação da fôrma se for o que o programa calcula para a viga com a "
         "inclinação de 25 graus; outro peso gravado é mantido, e o proposto para a inclinação da fôrma só é "
         "usado se for digitado na caixa do peso próprio e o cálculo gravado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TextoInclinacaoDiferente(c.inclinacao, "\"Viga V002\"", c.propria), c.texto);
    }
}

} // namespace
} // namespace vendrix
