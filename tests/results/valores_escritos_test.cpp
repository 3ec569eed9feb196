// What a run writes is what its readers read: random calculations inside the calculation screen's
// bounds (each structure type, hinged and fixed ridge, each beam model, slopes from nearly flat to
// steep), each run whole and then read by every output of its results: the three tables, the report,
// the frame sheet, the diagrams, both reinforcement drawings and the gauge change's check. None of
// them may find the run's own files altered, and a run never stops on values of its own design.
#include "aplicacao_apoio.h"

#include "results/saida_folha.h"
#include "results/saida_tabela.h"

#include "base/numeros.h"
#include "cadengine/cad_api.h"
#include "cadengine/engine.h"
#include "data/arquivos_resultado.h"
#include "data/cargas_derivadas.h"
#include "data/faixas_calculo.h"
#include "drawings/frame/estado_diagramas.h"
#include "drawings/frame/folha_portico.h"
#include "drawings/frame/mostra_diagrama.h"
#include "drawings/reinforcement/desenha_armadura.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/support/fixture_programa.h"
#include "shell/estado_shell.h"
#include "support/tipos_linha_programa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vendrix::resultados {
namespace {

namespace fs = std::filesystem;
using namespace vendrix::teste;

constexpr MotivoSemResultados TodosMotivos[] = {
    MotivoSemResultados::CalculoInterrompido, MotivoSemResultados::OutroCalculo,
    MotivoSemResultados::ArquivosAlterados,   MotivoSemResultados::ArquivosAusentes,
    MotivoSemResultados::VersaoAnterior,      MotivoSemResultados::BancoEmUso,
    MotivoSemResultados::TravaImpropria,
};

bool Diz(const std::string& texto, MotivoSemResultados motivo) {
    return texto.find(TextoSemResultados(motivo)) != std::string::npos;
}

// Why `texto` says there are no results; nothing when it does not say so.
std::optional<MotivoSemResultados> SemResultados(const std::string& texto) {
    for (auto m : TodosMotivos)
        if (Diz(texto, m)) return m;
    return std::nullopt;
}

// A generator whose sequence every standard library gives alike, and draws from it.
class Sorteio {
public:
    explicit Sorteio(unsigned semente) : g_(semente) {}
    double Entre(double a, double b) { return a + (b - a) * (static_cast<double>(g_()) / 4294967295.0); }
    // In whole hundredths from a to b, as the screen's boxes are typed.
    double Centesimos(double a, double b) {
        return std::clamp(std::floor(Entre(a, b) * 100) / 100, std::ceil(a * 100) / 100, std::floor(b * 100) / 100);
    }
    template <class T>
    const T& Um(const std::vector<T>& v) { return v[g_() % v.size()]; }

private:
    std::mt19937 g_;
};

class ValoresEscritos : public ::testing::Test {
protected:
    ValoresEscritos() {
        GaranteAplicacao();
        DefineSeparadorDecimal(',');
        estado.NomesSecao = {"Retangular", "Duplo T", "Secao T", "Secao T assimétrico"};
        p.dialogos.RespostaPadrao = RespostaSim; // a deflection past the limit: go on
        // The frame sheet's line types.
        vendrix::teste::TiposDeLinhaDoPrograma(p.pasta);
    }

    // Calculation `n` of the draw: its form-works stored at its slope, then the calculation with every
    // value inside the screen's bounds, the span and column height within what its form-works take.
    std::int32_t Sorteia(int n, Sorteio& s) {
        auto& banco = *p.ctx.BancoDados;
        const double inclinacao = s.Centesimos(0.5, 40);
        static const char* const modelos[] = {"V001", "V002", "V003"};
        const char* modelo = modelos[n % 3];
        FormaFixture viga = n % 3 == 0 ? FormaVigaV001(inclinacao)
                            : n % 3 == 1 ? FormaVigaV002(inclinacao)
                                         : FormaVigaV003(inclinacao);
        FormaFixture pilar = n % 5 == 4 ? FormaPilarP002() : FormaPilarP001(inclinacao);
        viga.Nome += " " + std::to_string(n);
        pilar.Nome += " " + std::to_string(n);
        InsereFormaFixture(banco, viga);
        InsereFormaFixture(banco, pilar);

        const std::int16_t estrutura = static_cast<std::int16_t>(n % 4);
        const bool rotulada = (n / 4) % 2 == 1;
        CalculoAtualDados c = CalculoFixture(estrutura, rotulada, pilar.Nome, viga.Nome,
                                             std::string("Sorteio ") + std::to_string(n) + " " + modelo);
        c.Inclinacao = inclinacao;
        c.Engastamento = s.Centesimos(0.5, 2);
        c.Espacamento = s.Centesimos(2, 12);
        c.Fck = std::round(s.Entre(15, 50));
        c.Ferro1 = s.Um<double>({8, 10, 12.5});
        c.Ferro2 = s.Um<double>({0, 12.5, 16});
        c.Estribo = s.Um<double>({5, 6.4});
        c.EspacoTerca = s.Centesimos(0.5, 3);
        c.PesoTerca = s.Centesimos(2, 15);
        c.PesoCobertura = s.Centesimos(5, 40);
        c.CargaAcidental = s.Centesimos(0, 30);
        c.PesoProprioNoPortico = s.Centesimos(50, 400);
        c.PressaoVento = std::round(s.Entre(10, 120));
        c.ModuloEc = std::round(s.Entre(20000, 40000));
        c.GamaE = s.Centesimos(1.2, 1.6);
        c.GamaF = s.Centesimos(1.2, 3);
        c.Flecha = std::round(s.Entre(100, 400));
        c.Cobrimento = s.Centesimos(1.5, 4);
        const auto cargas = *CalculaCargasLinha(c);
        c.CargaNoDezavazAemAC = cargas.SemAcidental;
        c.CargaNoPorticoComAC = cargas.ComAcidental;

        p.ctx.CalculoAtual = c;
        const LimitesFormas limites = LimitesDoPrograma(p.ctx);
        const double vaoMaximo = limites.VaoMaximoPortico();
        EXPECT_GT(vaoMaximo, 2) << modelo << " at " << inclinacao;
        c.Vao = s.Centesimos(std::min(2.0, vaoMaximo), vaoMaximo);
        c.PeDireito = s.Centesimos(2, std::min(9.0, limites.ComprimentoPilar() - c.Engastamento));
        p.ctx.CalculoAtual = c;
        const auto falha = VerificaValoresCalculo(c, LimitesDoPrograma(p.ctx));
        EXPECT_FALSE(falha) << "outside the screen's bounds: " << falha->Mensagem;
        const std::int32_t codigo = InsereCalculoFixture(banco, c);
        p.ReabreTabelas();
        return codigo;
    }

    // What every output says of the current calculation's results, one line each.
    std::vector<std::string> LeTudo() {
        std::vector<std::string> ditos;
        const auto caixas = [&](const std::string& saida, const std::function<void()>& mostra) {
            p.dialogos.Mostradas.clear();
            mostra();
            for (const auto& m : p.dialogos.Mostradas) ditos.push_back(saida + ": " + m.Texto);
        };
        struct Tabela {
            const char* nome;
            std::int16_t tipo, peca;
        };
        for (const Tabela& t : {Tabela{"forces of the column", 1, 0}, Tabela{"forces of the beam", 1, 1},
                                Tabela{"Cálculo Pilar", 2, 0}, Tabela{"Cálculo Viga", 2, 1}, Tabela{"bar list", 3, 0}}) {
            estado.TipoTabela = t.tipo;
            p.ctx.Forma.TipoPecaAtual = t.peca;
            const SaidaTabela saida(p.ctx, estado, 1000);
            ditos.push_back(std::string(t.nome) + ": " + saida.Dados().SemResultados);
        }
        {
            const SaidaFolha relatorio(p.ctx, estado, TextoNumero(p.ctx.CalculoAtual.Fck));
            for (const auto& l : relatorio.Linhas()) ditos.push_back("report: " + l.Texto);
        }
        cadengine::EngineScope motor;
        const CadHandle h = CadCreate();
        p.ctx.Desenho.DesenhoPrincipal = h;
        p.ctx.Desenho.JanelaDesenho = 0;
        caixas("frame sheet", [&] { DesenharPortico(p.ctx); });
        for (std::int16_t peca : {PecaPilar, PecaViga}) {
            caixas(peca == PecaPilar ? "column reinforcement" : "beam reinforcement", [&] {
                p.ctx.Forma.TipoPecaAtual = peca;
                try {
                    DesenhaArmadura(p.ctx, CadCreate(), 0);
                } catch (const ErroExecucao& e) {
                    ditos.push_back(std::string("reinforcement drawing ") + std::to_string(peca) + ": " + e.Descricao);
                }
            });
        }
        if (const auto esforcos = EsforcosParaRefazer(LeituraResultados(p.ctx)); !esforcos)
            ditos.push_back("gauge change: " + TextoSemResultados(esforcos.Motivo()));
        return ditos;
    }

    // What the diagrams say: each of the four, of the loads and of the wind. Last, as a diagram runs
    // the calculation again when it did not end as valid.
    std::vector<std::string> Diagramas() {
        std::vector<std::string> ditos;
        cadengine::EngineScope motor;
        EstadoDesenho& d = p.ctx.Desenho;
        d.DesenhoPrincipal = CadCreate();
        d.JanelaDesenho = 0;
        ControlesEscala controles; // the values are written as the scale label shows them
        for (bool vento : {false, true}) {
            for (Booleano16 EstadoDesenho::* mostra : {&EstadoDesenho::MostraFletor, &EstadoDesenho::MostraCortante,
                                                       &EstadoDesenho::MostraNormal, &EstadoDesenho::MostraDeformacao}) {
                d.MostraCarregamento = d.MostraNormal = d.MostraCortante = d.MostraFletor = d.MostraDeformacao = Falso;
                d.MostraVento = ParaBooleano16(vento);
                d.*mostra = Verdadeiro;
                p.dialogos.Mostradas.clear();
                MostraDiagrama(p.ctx, controles);
                for (const auto& m : p.dialogos.Mostradas) ditos.push_back("diagram: " + m.Texto);
            }
        }
        return ditos;
    }

    ProgramaFixture p{"valores_escritos"};
    shell::EstadoShell estado;
};

TEST_F(ValoresEscritos, CadaSaidaLeOsArquivosQueSeuCalculoEscreveu) {
    Sorteio s(20261213);
    constexpr int Calculos = 24; // each structure type, ridge and beam model once
    int inteiros = 0;
    for (int n = 0; n < Calculos; ++n) {
        const std::int32_t codigo = Sorteia(n, s);
        if (HasFailure()) return;
        const auto& c = p.ctx.CalculoAtual;
        SCOPED_TRACE(testing::Message() << "calculation " << n << ": type " << c.Estrutura << (EhVerdadeiro(c.Rotulada) ? " hinged" : " fixed")
                                        << ", " << c.Obra << ", slope " << c.Inclinacao << ", span " << c.Vao
                                        << ", height " << c.PeDireito);
        TornaCorrente(p, codigo);
        p.dialogos.Mostradas.clear();
        ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
        // A run stops on its own values only where they pass what the program takes: never inside the
        // screen's bounds.
        for (const auto& m : p.dialogos.Mostradas)
            EXPECT_EQ(m.Texto.find("alcance do programa"), std::string::npos) << m.Texto;
        if (!LeituraResultados(p.ctx).DoCalculoAtual()) continue; // the design failed: no results vouched for
        ++inteiros;
        // Tables, report, sheet, drawings and the gauge change show results; a diagram may run the
        // calculation again, but never finds its files altered either.
        for (const auto& dito : LeTudo()) EXPECT_FALSE(SemResultados(dito)) << dito;
        for (const auto& dito : Diagramas()) EXPECT_FALSE(Diz(dito, MotivoSemResultados::ArquivosAlterados)) << dito;
    }
    // Most draws end with their results: the property is tested, not skipped.
    EXPECT_GE(inteiros, Calculos * 2 / 3);
}

} // namespace
} // namespace vendrix::resultados
