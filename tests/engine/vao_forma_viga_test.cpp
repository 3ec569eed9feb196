// The span a beam form-work takes: the largest span the calculation screen states is one the run
// calculates without a form-work shorter than the piece, with or without the eave, and the run judges
// the calculation in memory against the form-works memory names.
#include "data/vao_forma_viga.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/calculo_registro.h"
#include "data/faixas_calculo.h"
#include "data/programa.h"
#include "data/secao_posicao.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/verifica_entrada.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace vendrix {
namespace {

constexpr const char* TituloFormaMenor = "Fôrma menor que o tamanho da peça";

// A V001 beam with the measures the form-work screen proposes and a 35 cm deep section 2: its reach
// is 7.99997 m, a hair short of 8.
teste::FormaFixture Viga15m() {
    auto f = teste::FormaVigaV001();
    f.Nome = "Viga 15m";
    f.M[1] = 90;
    f.M[4] = 212.84;
    f.Secoes[1] = teste::SecaoRetangular(2, 35, 20);
    teste::DispoeSegmentos(f);
    return f;
}

struct VaoFormaViga : ::testing::Test {
    teste::ProgramaFixture f{"vao_viga"};
    teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    Programa& p = f.ctx;

    VaoFormaViga() {
        cat.NomesFormas["15m"] = Viga15m().Nome;
        cat.Formas["15m"] = teste::InsereFormaFixture(*p.BancoDados, Viga15m());
        f.ReabreTabelas();
        // A deflection over the limit is accepted: only the form-work's verdict is looked at here.
        f.dialogos.RespostaPadrao = RespostaSim;
    }

    // A calculation without tie rod on the beam `viga` (a key of the catalogue), stored and made
    // current as the calculation screen leaves it.
    void Corrente(const std::string& viga, double vao, bool beiral) {
        auto c = teste::CalculoFixture(1, false, cat.NomesFormas.at("P001"), cat.NomesFormas.at(viga),
                                       "Vão " + viga + " " + TextoNumero(vao) + (beiral ? " com beiral" : ""));
        c.Vao = vao;
        c.Beiral = ParaBooleano16(beiral);
        const auto codigo = teste::InsereCalculoFixture(*p.BancoDados, c);
        f.ReabreTabelas();
        teste::TornaCorrente(f, codigo);
    }

    // The screen's check of the span before a save: its message when it refuses.
    std::optional<std::string> Tela() {
        const auto falha = VerificaValoresCalculo(p.CalculoAtual, LimitesDoPrograma(p));
        if (!falha) return std::nullopt;
        EXPECT_EQ(falha->Codigo, 5) << falha->Mensagem;
        return falha->Mensagem;
    }

    // The run: the message with which its check refuses, or nothing when it calculated, in which case
    // it must have found the form-work at every station.
    std::optional<std::string> Calculo() {
        f.dialogos.Mostradas.clear();
        try {
            ExecutaCalculo(p, EtapasDoProjeto());
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, ErroEntradaInvalida) << e.Descricao;
            return e.Descricao;
        }
        EXPECT_FALSE(EhVerdadeiro(p.ErroCalculo) && p.CodigoErro == 1) << "the analysis ran past the form-work";
        for (const auto& m : f.dialogos.Mostradas) EXPECT_NE(m.Titulo, TituloFormaMenor) << m.Texto;
        EXPECT_TRUE(EhVerdadeiro(p.CalculoEfetuado));
        return std::nullopt;
    }
};

std::string Recusa(const std::string& mensagem) {
    return "Cálculo recusado: " + mensagem + " (campo Vao). Corrija o cálculo e calcule de novo.";
}

TEST_F(VaoFormaViga, TheLargestSpanTheScreenStatesIsOneTheRunCalculates) {
    struct Caso {
        const char* viga;
        double limite; // m
    };
    // The fixture's V001 reaches 8.825 m a rafter; V002 8.00002 m, its rafter reaching on past the
    // span part; V003 8.0699 m; "Viga 15m" 7.99997 m, which was stated as 16,00 m.
    const Caso casos[] = {{"15m", 15.99}, {"V001", 17.65}, {"V002", 16.00}, {"V003", 16.13}};
    for (const auto& caso : casos) {
        const double limite = caso.limite;
        const std::string mensagem = "Esta fôrma de viga faz até " + Formata(limite, "#.00") + " m. de vão!";
        struct Vao {
            double vao;
            bool aceito;
        };
        const Vao vaos[] = {{limite, true}, {limite - 0.01, true}, {limite - 0.0001, true},
                            {limite + 0.0001, false}, {limite + 0.01, false}, {20, false}};
        for (bool beiral : {true, false}) {
            for (const auto& v : vaos) {
                SCOPED_TRACE(std::string(caso.viga) + " vão " + TextoNumero(v.vao) + (beiral ? " com" : " sem") +
                             " beiral");
                Corrente(caso.viga, v.vao, beiral);
                const auto tela = Tela();
                const auto calculo = Calculo();
                EXPECT_EQ(!tela, v.aceito);
                EXPECT_EQ(!calculo, v.aceito);
                if (!v.aceito) {
                    EXPECT_EQ(tela.value_or(""), mensagem);
                    EXPECT_EQ(calculo.value_or(""), Recusa(mensagem));
                }
            }
        }
    }
}

// Spans the old tolerance let through, half a millimetre past the reach: the run looked the beam up
// past its last segment.
TEST_F(VaoFormaViga, TheStationsOfASpanPastTheFormWorkAreNotHeld) {
    auto viga = FormaVigaDoCalculo(p);
    EXPECT_FALSE(viga) << "no beam named yet";
    p.CalculoAtual.NomeViga = cat.NomesFormas.at("15m");
    viga = FormaVigaDoCalculo(p);
    ASSERT_TRUE(viga);
    ASSERT_TRUE(viga->Alcance);
    EXPECT_NEAR(*viga->Alcance, 7.99997, 5e-6);
    const double angulo = GrausParaRadianos(11.3099);
    EXPECT_EQ(VaoMaximoPortico(*viga, angulo), 15.99);
    EXPECT_TRUE(FormaComportaVao(*viga, 2 * *viga->Alcance - 1e-9, angulo));
    EXPECT_FALSE(FormaComportaVao(*viga, 16.0, angulo));
    EXPECT_FALSE(FormaComportaVao(*viga, 2 * (*viga->Alcance + 0.0005), angulo));
    // A rafter that rises at another slope than its form-work's reaches less far along the horizontal.
    EXPECT_LT(VaoMaximoPortico(*viga, GrausParaRadianos(30)), 15.99);
    EXPECT_EQ(VaoMaximoPortico(*viga, GrausParaRadianos(90)), 0);
}

// The calculation in memory names another beam than its stored row: the run computes memory, so its
// check judges memory against the form-work memory names, as the screen does.
TEST_F(VaoFormaViga, MemoryIsJudgedAgainstTheFormWorksItNames) {
    Corrente("V001", 16.83, true); // the row's V001 takes up to 17,65 m
    EXPECT_FALSE(Tela());
    const auto v002 = cat.Formas.at("V002");
    auto& c = p.CalculoAtual;
    c.CodigoViga = v002;
    c.NomeViga = cat.NomesFormas.at("V002");
    c.ModeloViga = "V002";
    const std::string mensagem = "Esta fôrma de viga faz até 16,00 m. de vão!";
    EXPECT_EQ(Tela().value_or(""), mensagem);
    EXPECT_EQ(Calculo().value_or(""), Recusa(mensagem));

    // At the span V002 takes, memory calculates on V002, though the row still names V001.
    c.Vao = 16;
    EXPECT_FALSE(Tela());
    EXPECT_FALSE(Calculo());
    EXPECT_EQ(p.BancoDados
                  ->OpenSnapshot("SELECT CodigoViga FROM Calculos WHERE CodigoCalculo = ?",
                                 {static_cast<long long>(c.CodigoCalculo)})
                  ->Field("CodigoViga")
                  .AsInteger(),
              cat.Formas.at("V001"));
}

} // namespace
} // namespace vendrix
