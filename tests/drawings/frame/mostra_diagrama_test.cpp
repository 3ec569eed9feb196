// The diagram dispatcher: nothing asked for, the precedence of the flags, the scale slider, the run of
// a stale calculation, missing result files, values that would not be finite, and the moment diagram
// of a shed on V003 rafters against its result files.
#include "apoio_diagramas.h"

#include "base/numeros.h"
#include "data/arquivos_resultado.h"
#include "data/descarte_resultados.h"
#include "data/propriedades_secao.h"
#include "drawings/frame/mostra_diagrama.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

using namespace vendrix;
using namespace vendrix::teste;
using namespace vendrix::cadengine;

namespace {

class MostraDiagramaTest : public DesenhoTeste {
protected:
    int Contagem(EntityKind tipo) {
        int n = 0;
        for (const Entity* e : Entidades()) n += e->Kind() == tipo;
        return n;
    }
    std::string PrimeiroTexto() {
        for (const Entity* e : Entidades())
            if (e->As<TextGeom>()) return Texto(e);
        return "";
    }
};

TEST_F(MostraDiagramaTest, SemDiagramaDesenhoVazioEControlesOcultos) {
    auto& p = Calculado("0");
    Pede(p.ctx, h, 0, false).MostraFletor = Falso;
    CadAddLine(h, 0, 0, 0, 1, 1, 0); // whatever was there goes
    MostraDiagrama(p.ctx, controles);
    EXPECT_TRUE(Entidades().empty());
    EXPECT_NE(D().FindLayer("Camada Azul Escuro"), nullptr) << "restyled";
    EXPECT_EQ(controles.mostras, std::vector<bool>{false});
    EXPECT_EQ(controles.definicoes, 0);
    EXPECT_EQ(controles.atualizacoes, 0);
}

TEST_F(MostraDiagramaTest, PrecedenciaDasFlagsEPosicaoDoControle) {
    auto& p = Calculado("0");
    struct Caso {
        std::vector<int> flags; // 0 moment, 1 shear, 2 normal, 3 deformation, 4 loads
        const char* primeiroTexto;
        int maximo, posicao;
    } casos[] = {
        {{2}, "", 70, 35}, // normal force: no unit text; its first text is a value
        {{1}, "Kgf.", 140, 70},
        {{0}, "Kgf.m", 100, 50},
        {{3}, "cm.", 20, 2},
        {{0, 1, 2, 3, 4}, "", 70, 35},
        {{0, 1, 3, 4}, "Kgf.", 140, 70},
        {{0, 3, 4}, "Kgf.m", 100, 50},
        {{3, 4}, "cm.", 20, 2},
    };
    for (const Caso& c : casos) {
        EstadoDesenho& sel = Pede(p.ctx, h, c.flags[0], false);
        Booleano16* f[] = {&sel.MostraFletor, &sel.MostraCortante, &sel.MostraNormal, &sel.MostraDeformacao,
                           &sel.MostraCarregamento};
        for (int i : c.flags) *f[i] = Verdadeiro;
        ControlesGravados ctl;
        MostraDiagrama(p.ctx, ctl);
        EXPECT_EQ(ctl.maximo, c.maximo) << c.primeiroTexto;
        EXPECT_EQ(ctl.posicao, c.posicao) << c.primeiroTexto;
        EXPECT_EQ(ctl.definicoes, 1);
        EXPECT_EQ(ctl.atualizacoes, 1);
        EXPECT_EQ(ctl.mostras, std::vector<bool>{true});
        if (*c.primeiroTexto) EXPECT_EQ(PrimeiroTexto(), c.primeiroTexto);
        else EXPECT_NE(PrimeiroTexto().find_first_of("0123456789"), std::string::npos) << PrimeiroTexto();
    }
}

TEST_F(MostraDiagramaTest, CarregamentoMostraEOcultaOsControlesSemTocarNoControle) {
    auto& p = Calculado("0");
    Pede(p.ctx, h, 4, true);
    MostraDiagrama(p.ctx, controles);
    EXPECT_EQ(controles.mostras, (std::vector<bool>{true, false}));
    EXPECT_EQ(controles.definicoes, 0);
    EXPECT_EQ(controles.atualizacoes, 1);
    EXPECT_GT(Contagem(EntityKind::Insert), 5) << "supports and arrow rows";
    EXPECT_DOUBLE_EQ(p.ctx.Desenho.EscalaSimbolos, 1.6);
}

TEST(PosicaoEscala, ArredondaAoParOQuocienteDaEscalaPeloPasso) {
    EstadoDesenho d;
    const int indices[] = {EscalaFletor, EscalaCortante, EscalaNormal, EscalaDeformacao};
    const int maximos[] = {100, 140, 70, 20}, posicoes[] = {50, 70, 35, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PosicaoEscalaTudo(d, indices[i]).Maximo, maximos[i]);
        EXPECT_EQ(PosicaoEscalaTudo(d, indices[i]).Posicao, posicoes[i]);
    }
    d.EscalaDiagramas[EscalaFletor] = 0.0425; // 42.5 -> 42
    EXPECT_EQ(PosicaoEscalaTudo(d, EscalaFletor).Posicao, 42);
    d.EscalaDiagramas[EscalaFletor + 2] = 0; // a zero step: no position rather than a fault
    EXPECT_EQ(PosicaoEscalaTudo(d, EscalaFletor).Posicao, 0);
}

TEST_F(MostraDiagramaTest, CalculoDesatualizadoRodaAntesDeDesenhar) {
    ProgramaFixture p("redesenho");
    const auto cat = PreencheCatalogo(p);
    TornaCorrente(p, cat.Calculos.at("2"));
    ASSERT_FALSE(std::filesystem::exists(p.Arquivo("gal_mom.dad")));
    Pede(p.ctx, h, 4, false);
    MostraDiagrama(p.ctx, controles); // even for the loads
    EXPECT_TRUE(EhVerdadeiro(p.ctx.CalculoEfetuado));
    EXPECT_TRUE(std::filesystem::exists(p.Arquivo("gal_mom.dad")));
    EXPECT_TRUE(std::filesystem::exists(p.Arquivo("gal_calculo.dad")));

    // Current files: no second run (a file removed stays removed).
    std::filesystem::remove(p.Arquivo("gal_calculo.dad"));
    Pede(p.ctx, h, 0, false);
    MostraDiagrama(p.ctx, controles);
    EXPECT_FALSE(std::filesystem::exists(p.Arquivo("gal_calculo.dad")));
}

// The run a redraw starts after a withdrawal reads the stored row: values a screen left in memory
// change no file.
TEST_F(MostraDiagramaTest, CalculoDoRedesenhoLeALinhaGuardada) {
    ProgramaFixture p("redesenho_guardado");
    const auto cat = PreencheCatalogo(p);
    TornaCorrente(p, cat.Calculos.at("2"));
    ASSERT_TRUE(CalculaDoGuardado(p.ctx, p.ctx.CalculoAtual.CodigoCalculo, EtapasDoProjeto()));
    auto le = [&] {
        std::map<std::string, std::string> bytes;
        for (const auto& nome : ArquivosResultado()) {
            std::ifstream in(p.Arquivo(nome), std::ios::binary);
            bytes[nome] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    };
    ASSERT_FALSE(EhVerdadeiro(p.ctx.ErroCalculo)) << p.ctx.CodigoErro;
    const auto guardado = le();
    auto& calc = p.ctx.CalculoAtual;
    const CalculoAtualDados linha = calc;
    calc.PesoProprioNoPortico += 37;
    calc.CargaNoPorticoComAC += 41;
    calc.Vao -= 0.5;
    DescartaResultados(p.ctx);
    Pede(p.ctx, h, 4, false);
    MostraDiagrama(p.ctx, controles);
    ASSERT_TRUE(EhVerdadeiro(p.ctx.CalculoEfetuado));
    EXPECT_EQ(calc.PesoProprioNoPortico, linha.PesoProprioNoPortico);
    EXPECT_EQ(calc.Vao, linha.Vao);
    const auto redesenho = le();
    for (const auto& [nome, bytes] : guardado) EXPECT_TRUE(redesenho.at(nome) == bytes) << nome;
}

// A V003 rafter whose own slope differs from the one the calculation states: the frame has one slope,
// the form-work's, which the axes and the diagram take alike, whether the redraw runs the calculation
// or not.
TEST_F(MostraDiagramaTest, InclinacaoDaFormaDepoisDeCalcular) {
    ProgramaFixture p("inclinacao");
    const auto cat = PreencheCatalogo(p);
    TornaCorrente(p, cat.Calculos.at("1")); // V003 rafters at 11.3099 degrees
    p.dialogos.RespostaPadrao = RespostaSim;
    auto& calc = p.ctx.CalculoAtual;
    calc.Inclinacao = 10;
    const double V = calc.Vao * 100, roof = GrausParaRadianos(10);
    auto cumeeiraDoEixo = [&]() -> double {
        for (const Entity* e : Entidades())
            if (const auto* l = e->As<LineGeom>(); l && e->userData == 1) return l->p2.y;
        return -1;
    };
    // The left rafter's last ordinate stands on the ridge of the slope the diagram used.
    auto cumeeiraDoDiagrama = [&]() -> double {
        double y = -1;
        int n = 0;
        for (const Entity* e : EntidadesDiagrama())
            if (const auto* l = e->As<LineGeom>()) {
                if (++n == 39 + 1 + 39 + 1 + 39) y = l->p1.y; // left column, right column, left rafter k = 38
            }
        return y;
    };
    Pede(p.ctx, h, 0, false);
    MostraDiagrama(p.ctx, controles); // runs the calculation
    ASSERT_TRUE(EhVerdadeiro(p.ctx.CalculoEfetuado));
    const double forma = p.ctx.Forma.AnguloInclinacao;
    EXPECT_NEAR(RadianosParaGraus(forma), 11.3099, 1e-3);
    EXPECT_NEAR(cumeeiraDoEixo(), std::tan(forma) * V / 2, 1e-9);
    EXPECT_NEAR(cumeeiraDoDiagrama(), std::tan(forma) * V / 2, 1e-6);

    MostraDiagrama(p.ctx, controles); // current: no run
    EXPECT_NEAR(cumeeiraDoEixo(), std::tan(forma) * V / 2, 1e-9);
    EXPECT_NEAR(cumeeiraDoDiagrama(), std::tan(forma) * V / 2, 1e-6);
    EXPECT_GT(std::abs(std::tan(forma) - std::tan(roof)), 1e-3); // the stated slope is another
}

TEST_F(MostraDiagramaTest, ArquivoAusenteCurtoOuDanificadoUmaMensagemEDiagramaVazio) {
    ProgramaFixture p("ausente");
    const auto cat = PreencheCatalogo(p);
    TornaCorrente(p, cat.Calculos.at("0"));
    p.dialogos.RespostaPadrao = RespostaSim;
    p.ctx.CalculoEfetuado = Falso;
    Pede(p.ctx, h, 0, false);
    MostraDiagrama(p.ctx, controles); // runs the calculation
    ASSERT_TRUE(EhVerdadeiro(p.ctx.CalculoEfetuado));
    const std::size_t antes = p.dialogos.Mostradas.size();

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Caso {
        int diagrama;
        bool vento;
        const char* arquivo;
        std::uintmax_t tamanho; // cut or grown to this length; 0 removes the file, -1 keeps it
        std::streamoff posicao = -1; // a double written there
        double valor = 0;
    } casos[] = {
        {0, false, "gal_mom.dad", 0},
        {1, true, "gal_vento_cor.dad", 16 * 77}, // the right half's last station is missing
        {2, false, "gal_tir.dad", 0},
        {3, false, "gal_def.dad", 16 * 38 + 8},
        // Damaged or foreign files read like missing ones: a value that is not finite, a length the
        // calculation never writes (a station more, a file grown to 36 MB).
        {0, false, "gal_mom.dad", static_cast<std::uintmax_t>(-1), 16 * 5 + 8, nan},
        {1, false, "gal_cor.dad", static_cast<std::uintmax_t>(-1), 0, inf},
        {3, true, "gal_vento_def.dad", static_cast<std::uintmax_t>(-1), 16 * 77 + 8, -inf},
        {2, false, "gal_tir.dad", static_cast<std::uintmax_t>(-1), 4, nan},
        {2, false, "gal_nor.dad", 16 * 40},
        {0, true, "gal_vento_mom.dad", 36u << 20},
    };
    for (const Caso& c : casos) {
        const std::string arq = p.Arquivo(c.arquivo);
        const std::string copia = arq + ".copia";
        std::filesystem::copy_file(arq, copia, std::filesystem::copy_options::overwrite_existing);
        if (c.tamanho == 0) std::filesystem::remove(arq);
        else if (c.tamanho != static_cast<std::uintmax_t>(-1)) std::filesystem::resize_file(arq, c.tamanho);
        if (c.posicao >= 0) {
            std::fstream f(arq, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(c.posicao);
            f.write(reinterpret_cast<const char*>(&c.valor), sizeof c.valor);
        }
        const std::size_t n = p.dialogos.Mostradas.size();
        Pede(p.ctx, h, c.diagrama, c.vento);
        MostraDiagrama(p.ctx, controles);
        ASSERT_EQ(p.dialogos.Mostradas.size(), n + 1) << c.arquivo;
        // Each file the run vouched for, changed or gone since: said as every output says it, the
        // file named.
        EXPECT_EQ(p.dialogos.Mostradas.back().Texto,
                  TextoSemResultados(c.tamanho == 0 ? MotivoSemResultados::ArquivosAusentes
                                                    : MotivoSemResultados::ArquivosAlterados) +
                      " (" + c.arquivo + ")")
            << c.arquivo;
        // The frame only: no curve, no ordinate, no text.
        EXPECT_EQ(Contagem(EntityKind::Polyline), 0) << c.arquivo;
        EXPECT_EQ(Contagem(EntityKind::Text), 0) << c.arquivo;
        for (const Entity* e : Entidades())
            if (e->As<LineGeom>()) {
                EXPECT_NE(e->userData, 0) << c.arquivo;
            }
        if (c.tamanho == 0) {
            EXPECT_FALSE(std::filesystem::exists(arq)) << "reading never creates the file";
        }
        std::filesystem::rename(copia, arq);
    }
    EXPECT_EQ(p.dialogos.Mostradas.size(), antes + std::size(casos));
}

// No coordinate the engine gets is anything but finite, whatever the input: a zero span, a vertical
// roof, zero scales.
TEST_F(MostraDiagramaTest, NenhumaCoordenadaNaoFinitaChegaAoDesenho) {
    auto& p = Calculado("0");
    const auto guarda = p.ctx.CalculoAtual;
    struct Caso {
        double vao, inclinacao, peDireito;
        bool escalasNulas;
    } casos[] = {{0, 11.3099, 6, false}, {16, 90, 6, false}, {16, 11.3099, 0, false}, {16, 11.3099, 6, true}};
    for (const Caso& c : casos) {
        p.ctx.CalculoAtual.Vao = c.vao;
        p.ctx.CalculoAtual.Inclinacao = c.inclinacao;
        p.ctx.CalculoAtual.PeDireito = c.peDireito;
        for (int d = 0; d <= 4; ++d)
            for (bool vento : {false, true}) {
                EstadoDesenho& sel = Pede(p.ctx, h, d, vento);
                if (c.escalasNulas) std::fill(sel.EscalaDiagramas.begin(), sel.EscalaDiagramas.end(), 0.0);
                ASSERT_NO_THROW(MostraDiagrama(p.ctx, controles));
                for (const Entity* e : Entidades()) {
                    bool finito = true;
                    std::visit(
                        [&](const auto& g) {
                            using G = std::decay_t<decltype(g)>;
                            if constexpr (std::is_same_v<G, LineGeom>)
                                finito = std::isfinite(g.p1.x + g.p1.y + g.p2.x + g.p2.y);
                            else if constexpr (std::is_same_v<G, PolylineGeom>)
                                for (const auto& v : g.vertices) finito = finito && std::isfinite(v.x + v.y);
                            else if constexpr (std::is_same_v<G, TextGeom>)
                                finito = std::isfinite(g.position.x + g.position.y + g.angle + g.height);
                            else if constexpr (std::is_same_v<G, InsertGeom>)
                                finito = std::isfinite(g.position.x + g.position.y + g.angle + g.scale +
                                                       g.columnSpacing + g.rowSpacing);
                            else if constexpr (std::is_same_v<G, CircleGeom>)
                                finito = std::isfinite(g.centre.x + g.centre.y + g.radius);
                        },
                        e->geom);
                    EXPECT_TRUE(finito) << "span " << c.vao << " slope " << c.inclinacao << " diagram " << d;
                }
            }
    }
    p.ctx.CalculoAtual = guarda;
}

// The moment diagram of the shed on V003 rafters: every ordinate, found by its axis point, is as
// long as its station's value times the moment scale, in both load cases, at a scale the slider set.
TEST_F(MostraDiagramaTest, MomentosDoGalpaoV003ConferemComOsArquivos) {
    auto& p = Calculado("1"); // shed without tie rod on V003 rafters
    const auto& calc = p.ctx.CalculoAtual;
    const double V = calc.Vao * 100, P = calc.PeDireito * 100, a = GrausParaRadianos(calc.Inclinacao);
    for (bool vento : {false, true}) {
        Pede(p.ctx, h, 0, vento).EscalaDiagramas[EscalaFletor] = 37 * 0.001;
        MostraDiagrama(p.ctx, controles);
        const auto regs = LeArquivo<RegistroEstacao>(p.Arquivo(vento ? "gal_vento_mom.dad" : "gal_mom.dad"));
        ASSERT_EQ(regs.size(), vento ? 78u : 39u);
        // Axis point of each member's station k and the record it stands for.
        struct Estacao {
            double x, y, valor;
        };
        std::vector<Estacao> estacoes;
        for (int k = 0; k <= 38; ++k) {
            const double y = k * P / 38 - P, s = k * (V / 2 / 38) / std::cos(a);
            const auto& esq = regs[static_cast<std::size_t>(k)];
            const auto& dirPilar = regs[static_cast<std::size_t>(vento ? 39 + k : k)];
            const auto& dirViga = regs[static_cast<std::size_t>(vento ? 77 - k : 38 - k)];
            estacoes.push_back({0, y, esq.ValorPilar});
            estacoes.push_back({V, y, dirPilar.ValorPilar});
            estacoes.push_back({s * std::cos(a), s * std::sin(a), esq.ValorViga});
            const PontoPlano r = GiraPonto(s, 0, -a, V / 2, V / 2 * std::tan(a));
            estacoes.push_back({r.X, r.Y, dirViga.ValorViga});
        }
        int ordenadas = 0;
        for (const Entity* e : EntidadesDiagrama()) {
            const auto* l = e->As<LineGeom>();
            if (!l) continue;
            // The column heads and the ridge carry the ends of two members: any station there will do.
            const double comprimento = std::hypot(l->p2.x - l->p1.x, l->p2.y - l->p1.y);
            bool noEixo = false, confere = false;
            for (const auto& st : estacoes)
                if (std::fabs(st.x - l->p1.x) < 1e-6 && std::fabs(st.y - l->p1.y) < 1e-6) {
                    noEixo = true;
                    confere = confere || std::fabs(comprimento - std::fabs(st.valor) * 0.037) < 1e-9;
                }
            EXPECT_TRUE(noEixo) << l->p1.x << " " << l->p1.y;
            EXPECT_TRUE(confere) << l->p1.x << " " << l->p1.y << " length " << comprimento;
            ++ordenadas;
        }
        EXPECT_GE(ordenadas, 4 * 39);
    }
}

} // namespace
