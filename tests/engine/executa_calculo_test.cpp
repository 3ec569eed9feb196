// The calculation driver: a full run of each structure type, the end states of the tie-rod and
// deflection checks with their boundaries, failed runs, re-entry, the design steps and which files
// a run deletes.
#include "engine/executa_calculo.h"
#include "engine/registros_projeto.h"
#include "engine/verifica_entrada.h"

#include "base/erro.h"
#include "data/programa.h"
#include "data/secao_posicao.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

struct Driver : ::testing::Test {
    teste::ProgramaFixture f{"driver"};
    teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    Programa& p = f.ctx;

    void Corrente(const char* chave) { teste::TornaCorrente(f, cat.Calculos.at(chave)); }
    bool PadraoEfetuado() { return p.BancoDados->OpenTable("Padrao")->Bool("CalculoEfetuado"); }
    bool Existe(const char* nome) { return fs::exists(f.Arquivo(nome)); }
    std::vector<std::string> ArquivosDad() {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(p.PastaDados()))
            if (e.path().extension() == ".dad") v.push_back(e.path().filename().string());
        return v;
    }
};

TEST_F(Driver, RunsEachStructureTypeAndWritesItsResultFiles) {
    for (const auto& [chave, codigo] : cat.Calculos) {
        SCOPED_TRACE(chave);
        teste::TornaCorrente(f, codigo);
        ASSERT_TRUE(ExecutaCalculo(p));
        EXPECT_TRUE(EhVerdadeiro(p.CalculoEfetuado));
        EXPECT_FALSE(EhVerdadeiro(p.ErroCalculo));
        EXPECT_TRUE(PadraoEfetuado());
        const bool duasAguas = p.CalculoAtual.Estrutura <= 1;
        EXPECT_EQ(LeArquivo<RegistroEstacao>(f.Arquivo("gal_vento_mom.dad")).size(), duasAguas ? 78u : 39u);
        for (const char* n : {"gal_mom.dad", "gal_cor.dad", "gal_nor.dad", "gal_def.dad", "gal_man.dad"})
            EXPECT_EQ(LeArquivo<RegistroEstacao>(f.Arquivo(n)).size(), 39u) << n;
        EXPECT_EQ(LeArquivo<RegistroResumo>(f.Arquivo("gal_resumo.dad")).size(), 39u);
        EXPECT_EQ(LeArquivo<RegistroEsforcos>(f.Arquivo("gal_esforcos.dad")).size(), 39u);
        const auto tirante = LeRegistro<RegistroTirante>(f.Arquivo("gal_tir.dad"), 1);
        if (p.CalculoAtual.Estrutura == 1 && !EhVerdadeiro(p.CalculoAtual.Rotulada)) {
            EXPECT_FALSE(tirante); // opened, never written
            EXPECT_TRUE(Existe("gal_tir.dad"));
        } else {
            ASSERT_TRUE(tirante);
            EXPECT_EQ(tirante->CodigoCalculo, codigo);
        }
        if (p.CalculoAtual.Estrutura == 0) {
            EXPECT_EQ(p.Calculo.ForcaTirante, tirante->ForcaCargas);
            EXPECT_GT(p.Calculo.CoeficienteTirante, p.CalculoAtual.GamaF);
        }
        EXPECT_GT(p.Calculo.FlechaMaxima, 0);
        EXPECT_TRUE(f.dialogos.Mostradas.empty());
        EXPECT_FALSE(p.Calculo.EmAndamento);
    }
}

// ---- the checks, on result files laid down by hand (CalculoEfetuado True: nothing recalculated) ----

struct CasoVerificacao {
    const char* nome;
    std::int16_t estrutura;
    double forcaCargas;   // in gal_tir.dad
    double resistencia;   // ResistenciaTirante
    double flecha;        // largest rafter value in gal_def.dad (cm)
    int resposta;         // to the deflection question
    bool efetuado, erro;
    std::int16_t codigo;
    bool pergunta;
};

class Verificacoes : public Driver, public ::testing::WithParamInterface<CasoVerificacao> {};

TEST_P(Verificacoes, EndStateOfTheDriver) {
    const auto& c = GetParam();
    Corrente("0");
    p.CalculoAtual.Estrutura = c.estrutura;
    const double admissivel = p.CalculoAtual.Vao * 100 / p.CalculoAtual.Flecha; // 6.4 cm
    GravaArquivo(f.Arquivo("gal_tir.dad"), std::vector<RegistroTirante>{{1, c.forcaCargas, -5}});
    std::vector<RegistroEstacao> def(39, RegistroEstacao{-3, -1});
    def[17].ValorViga = c.flecha < 0 ? admissivel : c.flecha;
    GravaArquivo(f.Arquivo("gal_def.dad"), def);
    p.Calculo.ResistenciaTirante = c.resistencia;
    p.Calculo.ForcaTirante = 123;
    p.Calculo.CoeficienteTirante = 4.5;
    p.CalculoEfetuado = Verdadeiro;
    f.dialogos.Respostas = {c.resposta};

    ASSERT_TRUE(ExecutaCalculo(p));
    EXPECT_EQ(EhVerdadeiro(p.CalculoEfetuado), c.efetuado);
    EXPECT_EQ(EhVerdadeiro(p.ErroCalculo), c.erro);
    if (c.erro) {
        EXPECT_EQ(p.CodigoErro, c.codigo);
    }
    EXPECT_EQ(PadraoEfetuado(), c.efetuado);
    EXPECT_EQ(f.dialogos.Mostradas.size(), c.pergunta ? 1u : 0u);
    if (c.estrutura != 0) {
        EXPECT_EQ(p.Calculo.ForcaTirante, 123); // no tie-rod check: the previous values stay
        EXPECT_EQ(p.Calculo.CoeficienteTirante, 4.5);
    }
    // Nothing was recalculated: the laid-down file is still the only station file.
    EXPECT_FALSE(Existe("gal_mom.dad"));
}

constexpr double F = 1000;
INSTANTIATE_TEST_SUITE_P(
    Tabela, Verificacoes,
    ::testing::Values(
        CasoVerificacao{"Passes", 0, F, 3 * F, 1.0, RespostaNao, true, false, 0, false},
        CasoVerificacao{"CoefficientEqualToGamaFPasses", 0, F, 2 * F, 1.0, RespostaNao, true, false, 0, false},
        CasoVerificacao{"CoefficientJustBelowGamaF", 0, F, std::nextafter(2 * F, 0.0), 1.0, RespostaNao, false, true, 2, false},
        // A tie rod that carries no force has nothing to fail; a pushed one fails whatever it resists.
        CasoVerificacao{"ZeroTieForcePasses", 0, 0, 3 * F, 1.0, RespostaNao, true, false, 0, false},
        CasoVerificacao{"TieForceRoundingToZeroPasses", 0, -0.4, 0, 1.0, RespostaNao, true, false, 0, false},
        CasoVerificacao{"CompressedTie", 0, -F, 3 * F, 1.0, RespostaNao, false, true, 2, false},
        CasoVerificacao{"CompressedTieOfAnyResistance", 0, -1, 1e9, 1.0, RespostaNao, false, true, 2, false},
        CasoVerificacao{"TieFailureSkipsTheDeflectionCheck", 0, F, F, 50, RespostaNao, false, true, 2, false},
        CasoVerificacao{"NoTieCheckWithoutTieRod", 1, 0, 0, 1.0, RespostaNao, true, false, 0, false},
        CasoVerificacao{"NoTieCheckOnLateralShelter", 3, -F, 0, 1.0, RespostaNao, true, false, 0, false},
        CasoVerificacao{"DeflectionEqualToAdmissiblePasses", 0, F, 3 * F, -1, RespostaNao, true, false, 0, false},
        CasoVerificacao{"ExcessiveDeflectionRefused", 1, F, 3 * F, 7.0, RespostaNao, false, true, 3, true},
        CasoVerificacao{"ExcessiveDeflectionAccepted", 2, F, 3 * F, 7.0, RespostaSim, true, false, 0, true}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Driver, DeflectionQuestionNamesBothDeflectionsAndDefaultsToNo) {
    Corrente("1");
    std::vector<RegistroEstacao> def(39);
    def[30].ValorViga = 7.04;
    def[31].ValorViga = 7.01;
    GravaArquivo(f.Arquivo("gal_def.dad"), def);
    p.CalculoEfetuado = Verdadeiro;
    ASSERT_TRUE(ExecutaCalculo(p));
    ASSERT_EQ(f.dialogos.Mostradas.size(), 1u);
    const auto& m = f.dialogos.Mostradas[0];
    EXPECT_EQ(m.Titulo, "Deformação Excessiva");
    EXPECT_EQ(m.Texto, "A deformação permissível é de 6,4 cm.\r\nA deformação que ocorreu na viga foi de 7,0 cm.\r\n"
                       "Quer continuar, ignorando esta deformação?");
    EXPECT_EQ(m.Botoes, Botoes::SimNao);
    EXPECT_EQ(m.Icone, Icone::Informacao);
    EXPECT_EQ(m.BotaoPadrao, 2);
    EXPECT_DOUBLE_EQ(p.Calculo.FlechaMaxima, 7.04);
    // Asked again by the next call, which recalculates nothing.
    p.ErroCalculo = Falso;
    p.CalculoEfetuado = Verdadeiro;
    f.dialogos.Respostas = {RespostaSim};
    ASSERT_TRUE(ExecutaCalculo(p));
    EXPECT_EQ(f.dialogos.Mostradas.size(), 2u);
    EXPECT_TRUE(EhVerdadeiro(p.CalculoEfetuado));
    EXPECT_FALSE(Existe("gal_mom.dad"));
}

TEST_F(Driver, AFlatRoofLeavesTheTieRodWithoutForceAndPassesItsCheck) {
    // The roof takes its beam form-work's slope: both level.
    p.BancoDados->Execute("UPDATE Elementos SET M07 = 0 WHERE CodigoPeca = ?",
                          {static_cast<long long>(cat.Formas.at("V001"))});
    Corrente("0");
    p.CalculoAtual.Inclinacao = 0;
    p.Forma.AnguloInclinacao = 0;
    f.dialogos.RespostaPadrao = RespostaSim;
    ASSERT_TRUE(ExecutaCalculo(p));
    const auto tirante = LeRegistro<RegistroTirante>(f.Arquivo("gal_tir.dad"), 1);
    ASSERT_TRUE(tirante);
    EXPECT_EQ(tirante->ForcaCargas, 0);
    EXPECT_EQ(tirante->ForcaVento, 0);
    EXPECT_EQ(p.Calculo.ForcaTirante, 0);
    EXPECT_EQ(p.Calculo.CoeficienteTirante, 0);
    EXPECT_FALSE(EhVerdadeiro(p.ErroCalculo)) << p.CodigoErro;
    EXPECT_TRUE(EhVerdadeiro(p.CalculoEfetuado));
    EXPECT_TRUE(PadraoEfetuado());
}

TEST_F(Driver, NoPositiveRafterDisplacementLeavesTheLargestDeflectionAtZero) {
    Corrente("1");
    GravaArquivo(f.Arquivo("gal_def.dad"), std::vector<RegistroEstacao>(39, RegistroEstacao{5, -2}));
    p.CalculoEfetuado = Verdadeiro;
    p.Calculo.FlechaMaxima = 9;
    ASSERT_TRUE(ExecutaCalculo(p));
    EXPECT_EQ(p.Calculo.FlechaMaxima, 0);
}

TEST_F(Driver, AMissingTieRodRecordFailsTheCheckAndIsNotCreated) {
    Corrente("0");
    p.CalculoEfetuado = Verdadeiro;
    ASSERT_TRUE(ExecutaCalculo(p));
    EXPECT_EQ(p.Calculo.ForcaTirante, 0);
    EXPECT_EQ(p.CodigoErro, 2);
    EXPECT_FALSE(Existe("gal_tir.dad"));
    EXPECT_FALSE(Existe("gal_def.dad"));
}

// ---- failed runs --------------------------------------------------------------------------------

TEST_F(Driver, AFormWorkShorterThanThePieceNeverLeavesResultsMarkedValid) {
    Corrente("0");
    p.CalculoAtual.PeDireito = 9; // the column form-work is 8 m long
    p.Calculo.ForcaTirante = 123;
    // The screen's check of the column height refuses it before anything is computed.
    EXPECT_THROW(ExecutaCalculo(p), ErroExecucao);
    EXPECT_FALSE(EhVerdadeiro(p.CalculoEfetuado));
    EXPECT_FALSE(PadraoEfetuado());
    EXPECT_EQ(p.Calculo.ForcaTirante, 123); // both checks skipped
    EXPECT_TRUE(f.dialogos.Mostradas.empty());
    EXPECT_FALSE(Existe("gal_resumo.dad"));
}

TEST_F(Driver, AZeroDivisorStopsTheRunBeforeAnyResultFileIsWritten) {
    struct Caso {
        const char* nome;
        std::function<void(Programa&)> altera;
        FonteInercia fonte;
        int numero = NumeroErro::DivisaoPorZero;
        const char* texto = "Cálculo interrompido";
    };
    const Caso casos[] = {
        // A zero span or column height never reaches the analysis: the screen's checks refuse them.
        {"span", [](Programa& q) { q.CalculoAtual.Vao = 0; }, {}, ErroEntradaInvalida, "Cálculo recusado"},
        {"column height", [](Programa& q) { q.CalculoAtual.PeDireito = 0; }, {}, ErroEntradaInvalida,
         "Cálculo recusado"},
        // The tie rod's area is worked out again by every run, from its bars and the catalogue: one left
        // at 0 in memory does not reach the analysis, and no bars at all are refused.
        {"tie bars", [](Programa& q) { q.CalculoAtual.TiranteQde = 0; }, {}, ErroEntradaInvalida, "Cálculo recusado"},
        // The pieces' lengths are weighed again from the stored rows by every run: none is left at 0.
        {"second moment of area", [](Programa&) {},
         [](double posicao, std::int16_t tipo) { return tipo == 1 && posicao > 3 ? 0.0 : 0.001; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Corrente("0");
        ASSERT_TRUE(ExecutaCalculo(p));
        ASSERT_TRUE(PadraoEfetuado());
        p.CalculoEfetuado = Falso;
        c.altera(p);
        try {
            ExecutaCalculo(p, {}, c.fonte);
            ADD_FAILURE() << "no error";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, c.numero);
            EXPECT_NE(e.Descricao.find(c.texto), std::string::npos);
        }
        // A refusal writes nothing: the earlier run's files stay, no longer marked valid.
        if (c.numero != ErroEntradaInvalida) {
            EXPECT_TRUE(ArquivosDad().empty()) << "result files of the run left behind";
        }
        EXPECT_FALSE(EhVerdadeiro(p.CalculoEfetuado));
        EXPECT_FALSE(PadraoEfetuado());
        EXPECT_FALSE(p.Calculo.EmAndamento);
    }
}

TEST_F(Driver, PiecesLeftWithAPartialWeightAreNotCalculated) {
    p.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = 2",
                          {static_cast<long long>(cat.Formas.at("P001"))});
    f.ReabreTabelas();
    InvalidaCacheSecoes(p);
    EXPECT_ANY_THROW(teste::TornaCorrente(f, cat.Calculos.at("0")));
    p.CalculoEfetuado = Falso;
    try {
        ExecutaCalculo(p);
        ADD_FAILURE() << "no error";
    } catch (const ErroExecucao& e) {
        // Refused before anything is weighed, naming the form-work and the section it lacks.
        EXPECT_NE(e.Descricao.find("a fôrma de pilar \"Pilar P001 25x40\" não tem a seção 2"), std::string::npos)
            << e.Descricao;
    }
    EXPECT_TRUE(ArquivosDad().empty());
    EXPECT_FALSE(EhVerdadeiro(p.CalculoEfetuado));
}

// A beam whose segments all lie before the start of the piece would weigh 0 and lose its handling
// moments: the run is refused with the weighing's message, which names the form-work.
TEST_F(Driver, ABeamWhoseSegmentsCoverNoneOfThePieceIsRefusedByName) {
    // Every segment moved wholly before the start of the piece, each position still one a form-work holds.
    p.BancoDados->Execute("UPDATE Segmentos SET Inicio = Inicio - 2000, Fim = Fim - 2000 WHERE CodigoPeca = ?",
                          {static_cast<long long>(cat.Formas.at("V001"))});
    f.ReabreTabelas();
    InvalidaCacheSecoes(p);
    const std::string motivo = "Não foi possível calcular o peso da peça: os segmentos da fôrma \"" +
                               cat.NomesFormas.at("V001") + "\" não cobrem nenhum trecho da peça";
    try {
        teste::TornaCorrente(f, cat.Calculos.at("0"));
        ADD_FAILURE() << "weighed";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Descricao.rfind(motivo, 0), 0u) << e.Descricao;
    }
    p.CalculoEfetuado = Falso;
    // The run judges the rows first: the beam holds no span.
    const std::string nome = "\"" + cat.NomesFormas.at("V001") + "\"";
    try {
        ExecutaCalculo(p);
        ADD_FAILURE() << "no error";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, ErroEntradaInvalida);
        EXPECT_EQ(e.Descricao, "Cálculo recusado: os segmentos da fôrma " + nome +
                                   " não cobrem o vão de nenhum pórtico. Corrija a fôrma " + nome + " e calcule de novo.");
    }
    EXPECT_TRUE(ArquivosDad().empty());
    EXPECT_FALSE(EhVerdadeiro(p.CalculoEfetuado));
}

// ---- files, re-entry, design steps, section lookups ----------------------------------------------

TEST_F(Driver, ARunDeletesOnlyTheResultFilesOfACalculation) {
    Corrente("0");
    std::ofstream(f.Arquivo("outro.dad")) << "not ours";
    std::ofstream(f.Arquivo("gal_calculo.dad")) << "stale";
    std::ofstream(f.Arquivo("gal_armadura.dad")) << "stale";
    ASSERT_TRUE(ExecutaCalculo(p));
    EXPECT_TRUE(Existe("outro.dad"));
    EXPECT_FALSE(Existe("gal_calculo.dad")); // no design step was given
    EXPECT_FALSE(Existe("gal_armadura.dad"));
}

class ProgressoReentrante : public Progresso {
public:
    explicit ProgressoReentrante(Programa& p) : p_(p) {}
    void ProcessaEventos() override {
        ++eventos;
        segundaChamada.push_back(ExecutaCalculo(p_));
    }
    void Ocupado(bool ligado) override { ocupado.push_back(ligado); }
    void Inicia(const std::string& titulo, int) override { this->titulo = titulo; }
    int eventos = 0;
    std::vector<bool> segundaChamada, ocupado;
    std::string titulo;

private:
    Programa& p_;
};

TEST_F(Driver, ARunUnderWayRefusesASecondOneStartedFromTheEventPump) {
    Corrente("0");
    ProgressoReentrante progresso(p);
    p.progresso = &progresso;
    ASSERT_TRUE(ExecutaCalculo(p));
    EXPECT_EQ(progresso.eventos, 2);
    EXPECT_EQ(progresso.segundaChamada, (std::vector<bool>{false, false}));
    EXPECT_EQ(progresso.titulo, "Cálculo em Andamento");
    ASSERT_FALSE(progresso.ocupado.empty());
    EXPECT_TRUE(progresso.ocupado.front());
    EXPECT_FALSE(progresso.ocupado.back());
    EXPECT_TRUE(EhVerdadeiro(p.CalculoEfetuado));
    p.progresso = &f.progresso;
}

TEST_F(Driver, DesignStepsRunInOrderOnTheWrittenFilesAndTheirFailureFailsTheRun) {
    Corrente("0");
    std::vector<std::string> ordem;
    EtapasProjeto etapas;
    // Each step that passes has written its file, as the design and the bar layout do.
    etapas.Dimensionar = [&](Programa& q) {
        ordem.push_back("Dimensionar");
        EXPECT_EQ(LeArquivo<RegistroResumo>(q.PastaDados() + "gal_resumo.dad").size(), 39u);
        EXPECT_EQ(LeArquivo<RegistroEsforcos>(q.PastaDados() + "gal_esforcos.dad").size(), 39u);
        GravaArquivo(q.PastaDados() + ArquivoCalculo, std::vector<RegistroCalculo>(39));
        return true;
    };
    etapas.Detalhar = [&](Programa& q) {
        ordem.push_back("Detalhar");
        GravaArquivo(q.PastaDados() + ArquivoArmadura, std::vector<RegistroArmadura>{});
        return true;
    };
    ASSERT_TRUE(ExecutaCalculo(p, etapas));
    EXPECT_EQ(ordem, (std::vector<std::string>{"Dimensionar", "Detalhar"}));
    EXPECT_TRUE(EhVerdadeiro(p.CalculoEfetuado));

    ordem.clear();
    p.CalculoEfetuado = Falso;
    etapas.Dimensionar = [&](Programa&) {
        ordem.push_back("Dimensionar");
        return false;
    };
    ASSERT_TRUE(ExecutaCalculo(p, etapas));
    EXPECT_EQ(ordem, (std::vector<std::string>{"Dimensionar"}));
    EXPECT_TRUE(EhVerdadeiro(p.ErroCalculo));
    EXPECT_EQ(p.CodigoErro, 4);
    EXPECT_FALSE(EhVerdadeiro(p.CalculoEfetuado));
    EXPECT_FALSE(PadraoEfetuado());
}

TEST_F(Driver, EachStationIsLookedUpOnceAtItsPositionAlongThePiece) {
    Corrente("0R"); // a V002 rafter: station 0 where its first segment beyond 0 ends
    std::vector<std::pair<double, std::int16_t>> consultas;
    const FonteInercia contador = [&](double posicao, std::int16_t tipo) {
        consultas.push_back({posicao, tipo});
        return InerciaNaPosicao(p, posicao, tipo);
    };
    ASSERT_TRUE(ExecutaCalculo(p, {}, contador));
    ASSERT_EQ(consultas.size(), 78u);
    const double c = std::cos(p.Forma.AnguloInclinacao);
    const double x0 = FimPrimeiroSegmentoPositivo(p, p.CalculoAtual.CodigoViga) / 100;
    EXPECT_GT(x0, 0);
    for (int k = 0; k < 39; ++k) {
        EXPECT_EQ(consultas[2 * k], (std::pair<double, std::int16_t>{k * (6.0 / 38), 0}));
        const double esperado = k == 0 ? x0 : k * (8.0 / 38) / c;
        EXPECT_EQ(consultas[2 * k + 1].second, 1);
        EXPECT_DOUBLE_EQ(consultas[2 * k + 1].first, esperado);
    }
}

} // namespace
} // namespace vendrix
