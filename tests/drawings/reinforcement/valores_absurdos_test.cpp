// Design and bar files vouched for as the calculation's but holding values no run writes (finite and
// absurd: counts and spacings past any whole number, runs off the piece): every reinforcement drawing
// stops before it draws, with the plain message of altered results, never an overflow of its own
// rounding or a bar run that does not fit.
#include "armadura_fixture.h"

#include "base/erro.h"
#include "data/arquivos_resultado.h"
#include "engine/extremos_barras.h"
#include "engine/registros_resultado.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace vendrix::teste {
namespace {

std::string Bytes(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Escreve(const std::string& caminho, const std::string& bytes) {
    std::ofstream(caminho, std::ios::binary | std::ios::trunc) << bytes;
}

// Station `estacao` of the drawn piece in gal_calculo.dad changed by `muda`.
void MudaEstacao(Armadura& a, std::int16_t peca, std::size_t estacao, const std::function<void(ResultadoPeca&)>& muda) {
    auto v = LeArquivo<RegistroCalculo>(a.p.Arquivo(ArquivoCalculo));
    ASSERT_GT(v.size(), estacao);
    muda(peca == PecaPilar ? v[estacao].Pilar : v[estacao].Viga);
    GravaArquivo(a.p.Arquivo(ArquivoCalculo), v);
}

// The first run of the drawn piece in gal_armadura.dad (one added when the layout has none) changed.
void MudaTrecho(Armadura& a, std::int16_t peca, const std::function<void(RegistroArmadura&)>& muda) {
    auto v = LeArquivo<RegistroArmadura>(a.p.Arquivo(ArquivoArmadura));
    auto it = std::find_if(v.begin(), v.end(), [&](const RegistroArmadura& r) { return r.Peca == peca; });
    if (it == v.end()) {
        v.push_back(peca == PecaPilar ? RegistroArmadura{PecaPilar, FaceInferior, 2, 2, -300, -100}
                                      : RegistroArmadura{PecaViga, FaceInferior, 2, 2, 0, 100});
        it = v.end() - 1;
    }
    muda(*it);
    GravaArquivo(a.p.Arquivo(ArquivoArmadura), v);
}

TEST(ValoresAbsurdos, EachDrawingGivesThePlainMessageOfAlteredResults) {
    struct Peca {
        const char* nome;
        const char* calculo;
        std::int16_t tipo;
    };
    const Peca pecas[] = {{"column", "0", PecaPilar}, {"beam V001", "0", PecaViga}, {"beam V002", "0R", PecaViga},
                          {"beam V003", "1", PecaViga}};
    struct Dano {
        const char* nome;
        std::function<void(Armadura&, std::int16_t)> estraga;
    };
    auto estacao = [](double ResultadoPeca::* campo, double valor, std::size_t k = 0) {
        return [=](Armadura& a, std::int16_t peca) { MudaEstacao(a, peca, k, [&](ResultadoPeca& r) { r.*campo = valor; }); };
    };
    auto trecho = [](const std::function<void(RegistroArmadura&, Programa&)>& muda) {
        return [=](Armadura& a, std::int16_t peca) {
            MudaTrecho(a, peca, [&](RegistroArmadura& r) { muda(r, a.ctx); });
        };
    };
    const Dano danos[] = {
        {"stirrup spacing 2.2e307 at the first station", estacao(&ResultadoPeca::EspacamentoEstribos, 2.2e307)},
        {"stirrup spacing 2.2e307 at station 29", estacao(&ResultadoPeca::EspacamentoEstribos, 2.2e307, 29)},
        {"stirrup spacing 40000", estacao(&ResultadoPeca::EspacamentoEstribos, 40000, 38)},
        {"stirrup spacing -1e9", estacao(&ResultadoPeca::EspacamentoEstribos, -1e9, 10)},
        {"bar count 2.2e307", trecho([](RegistroArmadura& r, const auto&) { r.Qde = 2.2e307; })},
        {"bar count 40000", trecho([](RegistroArmadura& r, const auto&) { r.Qde = 40000; })},
        {"bar count -2", trecho([](RegistroArmadura& r, const auto&) { r.Qde = -2; })},
        {"bar count 6.6752215755216e-308", trecho([](RegistroArmadura& r, const auto&) { r.Qde = 6.6752215755216e-308; })},
        {"bar count 2.5", trecho([](RegistroArmadura& r, const auto&) { r.Qde = 2.5; })},
        {"bar count 0", trecho([](RegistroArmadura& r, const auto&) { r.Qde = 0; })},
        {"section depth 1e13", estacao(&ResultadoPeca::H, 1e13, 5)},
        {"steel area -9e307", estacao(&ResultadoPeca::As1, -9e307, 12)},
        {"run start 1e307", trecho([](RegistroArmadura& r, const auto&) { r.Comeco = 1e307; })},
        {"run end -1e307", trecho([](RegistroArmadura& r, const auto&) { r.Fim = -1e307; })},
        {"run past the far end of the piece",
         trecho([](RegistroArmadura& r, Programa& ctx) {
             if (r.Peca == PecaPilar) r.Comeco = -ComprimentoPilarCm(ctx.CalculoAtual) - 50;
             else r.Fim = ComprimentoInclinadoViga(ctx) + 50;
         })},
        {"run past the near end of the piece",
         trecho([](RegistroArmadura& r, const auto&) {
             if (r.Peca == PecaPilar) r.Fim = 50;
             else r.Comeco = -50;
         })},
        {"a third piece", trecho([](RegistroArmadura& r, const auto&) { r.Peca = 2; })},
        {"a third face", trecho([](RegistroArmadura& r, const auto&) { r.Face = 3; })},
    };
    for (const Peca& peca : pecas) {
        Armadura a(peca.calculo);
        a.Calcula();
        const std::string calculo = Bytes(a.p.Arquivo(ArquivoCalculo)), armadura = Bytes(a.p.Arquivo(ArquivoArmadura));
        ASSERT_TRUE(a.Desenha(peca.tipo)) << peca.nome;
        for (const Dano& d : danos) {
            SCOPED_TRACE(std::string(peca.nome) + ": " + d.nome);
            Escreve(a.p.Arquivo(ArquivoCalculo), calculo);
            Escreve(a.p.Arquivo(ArquivoArmadura), armadura);
            d.estraga(a, peca.tipo);
            MarcaCalculado(a.p); // vouched for as they stand: only the values are wrong
            try {
                a.Desenha(peca.tipo);
                ADD_FAILURE() << "drawn";
            } catch (const ErroSemResultados& e) {
                EXPECT_EQ(e.Motivo, MotivoSemResultados::ArquivosAlterados);
            } catch (const ErroExecucao& e) {
                ADD_FAILURE() << e.Descricao;
            }
        }
    }
}

// The beam's run that ends before it starts is no run a layout writes either.
TEST(ValoresAbsurdos, ABeamRunEndingBeforeItStartsIsRefused) {
    Armadura a("0");
    a.GravaCalculo(15, 12.1);
    a.GravaTrechos({{PecaViga, FaceInferior, 2, 2, 300, 100}});
    try {
        a.Desenha(PecaViga);
        ADD_FAILURE() << "drawn";
    } catch (const ErroSemResultados& e) {
        EXPECT_EQ(e.Motivo, MotivoSemResultados::ArquivosAlterados);
    }
    // The same run the right way round is drawn.
    a.GravaTrechos({{PecaViga, FaceInferior, 2, 2, 100, 300}});
    EXPECT_TRUE(a.Desenha(PecaViga));
}

// Neither is a column run that ends before it starts, a run on line 0 or column stirrups at 0: the
// drawing gives the no-results sentence, as the bar list and the design table do, never a run that
// does not fit its detail. A rafter's stirrups at 0 (a section too small for the shear) are the
// run's own and are drawn.
TEST(ValoresAbsurdos, ColumnRunsLinesAndSpacingsNoRunWritesAreRefused) {
    Armadura a("0");
    struct Caso {
        const char* nome;
        double espacamentoPilar;
        RegistroArmadura trecho;
    };
    const Caso casos[] = {
        {"a column run ending before it starts", 15, {PecaPilar, FaceSuperior, 2, 2, -100, -300}},
        {"a column run on line 0", 15, {PecaPilar, FaceInferior, 2, 0, -300, -100}},
        {"a column run on line -32768", 15, {PecaPilar, FaceInferior, 2, -32768, -300, -100}},
        {"a column run on line 32767", 15, {PecaPilar, FaceInferior, 2, 32767, -300, -100}},
        {"column stirrups at 0", 0, {PecaPilar, FaceInferior, 2, 2, -300, -100}},
        {"column stirrups at -12", -12, {PecaPilar, FaceInferior, 2, 2, -300, -100}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        a.GravaCalculo(c.espacamentoPilar, 12.1);
        a.GravaTrechos({c.trecho});
        try {
            a.Desenha(PecaPilar);
            ADD_FAILURE() << "drawn";
        } catch (const ErroSemResultados& e) {
            EXPECT_EQ(e.Motivo, MotivoSemResultados::ArquivosAlterados);
        } catch (const ErroExecucao& e) {
            ADD_FAILURE() << e.Descricao;
        }
    }
    a.GravaCalculo(15, 0);
    a.GravaTrechos({{PecaViga, FaceInferior, 2, 2, 100, 300}});
    EXPECT_TRUE(a.Desenha(PecaViga));
}

} // namespace
} // namespace vendrix::teste
