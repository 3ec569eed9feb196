// The four force and deformation diagrams of both load cases on a calculation of every structure
// type, entity by entity against the result files: the side each value is drawn on, the curves and
// the right-half copies of the gravity case, the order of the ordinate runs, the labelled stations
// with their texts, the extremes marked and the tie-rod text.
#include "apoio_diagramas.h"

#include "base/numeros.h"
#include "data/propriedades_secao.h"
#include "drawings/frame/mostra_diagrama.h"
#include "engine/registros_resultado.h"

#include <cmath>
#include <optional>
#include <sstream>

using namespace vendrix;
using namespace vendrix::teste;
using cadengine::Entity;
using cadengine::LineGeom;
using cadengine::PolylineGeom;

namespace {

enum Membro { PE, PD, VE, VD }; // left column, right column, left rafter, right rafter

struct Caso {
    int diagrama; // 0 moment, 1 shear, 2 normal, 3 deformation
    bool vento;
    const char* chave;
};

std::string Nome(const ::testing::TestParamInfo<Caso>& i) {
    const char* d[] = {"Momento", "Cortante", "Normal", "Deformacao"};
    std::string c = i.param.chave;
    return std::string(d[i.param.diagrama]) + (i.param.vento ? "Vento" : "Cargas") + "Tipo" +
           (c == "0R" ? "0Rotulado" : c == "1R" ? "1Rotulado" : c);
}

// The sign table: the side a positive value is drawn on, [diagram][wind, gravity][member].
constexpr int kSinal[4][2][4] = {
    {{1, -1, -1, -1}, {1, -1, -1, -1}},  // moments
    {{-1, -1, 1, 1}, {-1, 1, 1, -1}},    // shear
    {{-1, -1, 1, 1}, {-1, -1, 1, 1}},    // normal force
    {{1, -1, -1, -1}, {-1, 1, -1, -1}},  // deformation
};
// Extremes [diagram][wind 0/1, gravity 0/1, wind 2/3, gravity 2/3][member]: 'G' greatest, 'L' least.
constexpr char kExtremo[4][4][4] = {
    {{'G', 0, 'L', 'L'}, {'G', 'G', 'G', 'G'}, {'G', 0, 'L', 0}, {0, 0, 'G', 0}},
    {},
    {},
    {{0, 0, 0, 0}, {'G', 'G', 'G', 0}, {0, 0, 0, 0}, {'G', 0, 'G', 0}},
};
const char* kUnidade[4] = {"Kgf.m", "Kgf.", nullptr, "cm."};
const char* kArquivo[4][2] = {{"gal_vento_mom.dad", "gal_mom.dad"},
                              {"gal_vento_cor.dad", "gal_cor.dad"},
                              {"gal_vento_nor.dad", "gal_nor.dad"},
                              {"gal_vento_def.dad", "gal_def.dad"}};

struct Ponto {
    double x, y;
};

class DiagramaEsforcoTest : public DesenhoTeste, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        const Caso& c = GetParam();
        p = &Calculado(c.chave);
        const auto& calc = p->ctx.CalculoAtual;
        Pede(p->ctx, h, c.diagrama, c.vento);
        MostraDiagrama(p->ctx, controles);
        regs = LeArquivo<RegistroEstacao>(p->ctx.PastaDados() + kArquivo[c.diagrama][c.vento ? 0 : 1]);
        V = calc.Vao * 100;
        P = calc.PeDireito * 100;
        a = GrausParaRadianos(calc.Inclinacao);
        S = p->ctx.Desenho.EscalaDiagramas[IndiceEscala(c.diagrama)];
        dupla = calc.Estrutura <= 1;
        caso = c.vento ? 0 : 1;
        grupo = (dupla ? 0 : 2) + (c.vento ? 0 : 1);
    }

    double Valor(Membro m, int registro) const {
        const auto& r = regs.at(static_cast<std::size_t>(registro - 1));
        return m <= PD ? r.ValorPilar : r.ValorViga;
    }
    Ponto NaViga(Membro m, int k, double t) const {
        const double s = k * (V / 2 / 38) / std::cos(a);
        const PontoPlano q = m == VE ? GiraPonto(s, t, a, 0, 0) : GiraPonto(s, t, -a, V / 2, V / 2 * std::tan(a));
        return {q.X, q.Y};
    }
    Ponto Eixo(Membro m, int k) const {
        const double y = k * P / 38 - P;
        if (m == PE) return {0, y};
        if (m == PD) return {V, y};
        return NaViga(m, k, 0);
    }
    Ponto Diagrama(Membro m, int k, double v) const {
        const double d = kSinal[GetParam().diagrama][caso][m] * S * v;
        const double y = k * P / 38 - P;
        if (m == PE) return {d, y};
        if (m == PD) return {V + d, y};
        return NaViga(m, k, d);
    }
    // The text a label must read: the value with the sign of the file, except that the right half
    // of the gravity shear shows the left half's values with the sign changed; deformations show
    // their magnitude with two decimals.
    std::string TextoEsperado(Membro m, double v) const {
        const Caso& c = GetParam();
        if (c.diagrama == 3) return Formata(std::fabs(v), "0.00");
        if (c.diagrama == 1 && !c.vento && (m == PD || m == VD)) v = -v;
        const double r = ArredondaPar(v);
        return std::to_string(static_cast<long long>(r == 0 ? 0 : r));
    }

    void EsperaLinha(std::size_t& i, Ponto e, Ponto d, const std::string& onde) {
        ASSERT_LT(i, ents.size()) << onde;
        const auto* l = ents[i]->As<LineGeom>();
        ASSERT_NE(l, nullptr) << onde << ": entity " << i << " is not a line";
        EXPECT_NEAR(l->p1.x, e.x, 1e-6) << onde;
        EXPECT_NEAR(l->p1.y, e.y, 1e-6) << onde;
        EXPECT_NEAR(l->p2.x, d.x, 1e-6) << onde;
        EXPECT_NEAR(l->p2.y, d.y, 1e-6) << onde;
        EXPECT_EQ(Camada(ents[i]), "Camada Azul Bonito") << onde;
        ++i;
    }
    void EsperaTexto(std::size_t& i, const std::string& texto, const std::string& onde) {
        ASSERT_LT(i, ents.size()) << onde;
        EXPECT_EQ(Texto(ents[i]), texto) << onde;
        EXPECT_EQ(Camada(ents[i]), "Camada Vermelho Bonito") << onde;
        ++i;
    }
    void EsperaCurva(std::size_t i, const std::vector<Ponto>& pts, const std::string& onde) {
        ASSERT_LT(i, ents.size()) << onde;
        const auto* pl = ents[i]->As<PolylineGeom>();
        ASSERT_NE(pl, nullptr) << onde;
        ASSERT_EQ(pl->vertices.size(), pts.size()) << onde;
        for (std::size_t j = 0; j < pts.size(); ++j) {
            EXPECT_NEAR(pl->vertices[j].x, pts[j].x, 1e-6) << onde << " vertex " << j;
            EXPECT_NEAR(pl->vertices[j].y, pts[j].y, 1e-6) << onde << " vertex " << j;
        }
        EXPECT_EQ(Camada(ents[i]), GetParam().diagrama == 2 ? "Camada Azul Escuro" : "Camada Azul Bonito") << onde;
    }

    // Curves: the wind case draws every member from its own records; the gravity case draws the left
    // half and copies it to the right (mirrored, or the normal-force column moved).
    void EsperaCurvas(std::size_t& i) {
        const Caso& c = GetParam();
        auto pontos = [&](Membro m, int primeiro, int passo) {
            std::vector<Ponto> v;
            for (int k = 0; k <= 38; ++k) v.push_back(Diagrama(m, k, Valor(m, primeiro + passo * k)));
            return v;
        };
        if (c.vento) {
            EsperaCurva(i++, pontos(PE, 1, 1), "left column curve");
            if (dupla) EsperaCurva(i++, pontos(PD, 40, 1), "right column curve");
            EsperaCurva(i++, pontos(VE, 1, 1), "left rafter curve");
            if (dupla) EsperaCurva(i++, pontos(VD, 78, -1), "right rafter curve");
        } else {
            auto col = pontos(PE, 1, 1), colDir = pontos(PD, 1, 1);
            auto viga = pontos(VE, 1, 1), vigaDir = pontos(VD, 39, -1);
            std::reverse(vigaDir.begin(), vigaDir.end()); // the mirrored copy runs from the eave
            if (c.diagrama == 0) { // closed to the axis
                col.insert(col.begin(), Ponto{0, -P});
                col.push_back({0, 0});
                colDir.insert(colDir.begin(), Ponto{V, -P});
                colDir.push_back({V, 0});
                viga.insert(viga.begin(), Ponto{0, 0});
                viga.push_back(NaViga(VE, 38, 0));
                vigaDir.insert(vigaDir.begin(), Ponto{V, 0});
                vigaDir.push_back(NaViga(VD, 0, 0));
            } else if (c.diagrama == 3) { // the column from its foot
                col.insert(col.begin(), Ponto{0, -P});
                colDir.insert(colDir.begin(), Ponto{V, -P});
            }
            EsperaCurva(i++, col, "left column curve");
            if (dupla) EsperaCurva(i++, colDir, "right column copy");
            EsperaCurva(i++, viga, "left rafter curve");
            if (dupla) EsperaCurva(i++, vigaDir, "right rafter copy");
        }
    }

    // The ordinate runs in their order, each station's line and label, then the extremes marked
    // after the run, counted in `marcas`.
    void EsperaCorridas(std::size_t& i, int& marcas) {
        const Caso& c = GetParam();
        struct Corrida {
            Membro m;
            int primeiro, passo;
            bool ambos = false;
        };
        std::vector<Corrida> corridas;
        if (!dupla) corridas = {{PE, 1, 1}, {VE, 1, 1}};
        else if (c.vento) corridas = {{PE, 1, 1}, {VE, 1, 1}, {VD, 78, -1}, {PD, 40, 1}};
        else if (c.diagrama == 3) corridas = {{PE, 1, 1, true}, {VE, 1, 1}, {VD, 39, -1}};
        else corridas = {{PE, 1, 1}, {PD, 1, 1}, {VE, 1, 1}, {VD, 39, -1}};
        auto rotulada = [&](Membro m, int k) {
            if (c.diagrama != 3) return k == 0 || k == 38;
            return m == VD ? k == 0 : k == 38;
        };
        for (const Corrida& r : corridas) {
            const char extremo = kExtremo[c.diagrama][grupo][r.m];
            double melhor = 0;
            int estacao = -1;
            for (int k = 0; k <= 38; ++k) {
                const double v = Valor(r.m, r.primeiro + r.passo * k);
                std::ostringstream onde;
                onde << "member " << r.m << " station " << k;
                for (Membro m : r.ambos ? std::vector<Membro>{PE, PD} : std::vector<Membro>{r.m}) {
                    EsperaLinha(i, Eixo(m, k), Diagrama(m, k, v), onde.str());
                    if (rotulada(m, k)) EsperaTexto(i, TextoEsperado(m, v), onde.str() + " label");
                    if (HasFatalFailure()) return;
                }
                if ((extremo == 'G' && v > melhor) || (extremo == 'L' && v < melhor)) {
                    melhor = v;
                    estacao = k;
                }
            }
            if (estacao >= 0) {
                for (Membro m : r.ambos ? std::vector<Membro>{PE, PD} : std::vector<Membro>{r.m}) {
                    EsperaLinha(i, Eixo(m, estacao), Diagrama(m, estacao, melhor), "extreme");
                    EsperaTexto(i, TextoEsperado(m, melhor), "extreme label");
                    ++marcas;
                    if (HasFatalFailure()) return;
                }
            }
        }
    }

    ProgramaFixture* p = nullptr;
    std::vector<RegistroEstacao> regs;
    std::vector<Entity*> ents;
    double V = 0, P = 0, a = 0, S = 0;
    bool dupla = true;
    int caso = 0;
    int grupo = 0; // the row of kExtremo
};

TEST_P(DiagramaEsforcoTest, EntidadesSeguemAsTabelas) {
    const Caso& c = GetParam();
    ents = EntidadesDiagrama();
    ASSERT_EQ(regs.size(), c.vento && dupla ? 78u : 39u);
    std::size_t i = 0;

    // The unit text below mid-span, at the level of the feet.
    if (kUnidade[c.diagrama]) {
        EsperaTexto(i, kUnidade[c.diagrama], "unit");
        const auto* t = ents[0]->As<cadengine::TextGeom>();
        EXPECT_NEAR(t->position.x, V / 2, 1e-9);
        EXPECT_NEAR(t->position.y, -P, 1e-9);
    }

    EsperaCurvas(i);
    int marcas = 0;
    EsperaCorridas(i, marcas);
    if (HasFatalFailure()) return;
    // On the sheds and the lateral extension every marked run has values beyond 0 in the searched
    // direction, so every mark of the table is drawn (the shelter's cantilever hangs: some are not).
    int previstas = 0;
    for (int m = 0; m < 4; ++m) previstas += kExtremo[c.diagrama][grupo][m] != 0;
    if (std::string(c.chave) != "3") {
        EXPECT_EQ(marcas, previstas);
    }

    if (c.diagrama == 2 && p->ctx.CalculoAtual.Estrutura == 0) {
        const auto tir = LeRegistro<RegistroTirante>(p->ctx.PastaDados() + "gal_tir.dad", 1);
        ASSERT_TRUE(tir);
        const double f = c.vento ? tir->ForcaVento : tir->ForcaCargas;
        ASSERT_LT(i, ents.size());
        EXPECT_EQ(Texto(ents[i]).rfind(f > 0 ? "Tração no Tirante " : "Compressão no Tirante ", 0), 0u) << Texto(ents[i]);
        ++i;
    }
    EXPECT_EQ(i, ents.size()) << "entities left over";
}

std::vector<Caso> Casos() {
    std::vector<Caso> v;
    for (const char* chave : {"0", "0R", "1", "1R", "2", "3"})
        for (int d = 0; d < 4; ++d)
            for (bool vento : {true, false}) v.push_back({d, vento, chave});
    return v;
}

INSTANTIATE_TEST_SUITE_P(TodosOsCasos, DiagramaEsforcoTest, ::testing::ValuesIn(Casos()), Nome);

} // namespace
