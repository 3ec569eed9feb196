// The frame under the diagrams: the support and arrow blocks entity by entity, the axes and the
// symbols of each structure type, and the symbol sizes a span gives.
#include "apoio_diagramas.h"

#include "base/numeros.h"
#include "cad/estilos_desenho.h"
#include "drawings/frame/carregamento_diagrama.h"
#include "drawings/frame/estrutura_diagrama.h"

#include <cmath>

using namespace vendrix;
using namespace vendrix::teste;
using namespace vendrix::cadengine;

namespace {

struct LinhaBloco {
    double x1, y1, x2, y2;
    int cor;
};

class EstruturaTest : public DesenhoTeste {
protected:
    const Block* BlocoPorId(std::int32_t id) { return D().BlockById(id); }

    void EsperaLinhas(const Block* b, std::size_t desde, const std::vector<LinhaBloco>& linhas, const char* nome) {
        ASSERT_NE(b, nullptr) << nome;
        ASSERT_GE(b->entities.size(), desde + linhas.size()) << nome;
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const auto* l = b->entities[desde + i]->As<LineGeom>();
            ASSERT_NE(l, nullptr) << nome << " entity " << desde + i;
            EXPECT_NEAR(l->p1.x, linhas[i].x1, 1e-12) << nome << " " << i;
            EXPECT_NEAR(l->p1.y, linhas[i].y1, 1e-12) << nome << " " << i;
            EXPECT_NEAR(l->p2.x, linhas[i].x2, 1e-12) << nome << " " << i;
            EXPECT_NEAR(l->p2.y, linhas[i].y2, 1e-12) << nome << " " << i;
            EXPECT_EQ(b->entities[desde + i]->color, linhas[i].cor) << nome << " " << i;
        }
    }
    // A circle of colour 7 at the base point, filled by a solid hatch of the given scale (0: none).
    void EsperaPonto(const Block* b, std::size_t i, double raio, double escalaHachura, const char* nome) {
        ASSERT_GT(b->entities.size(), i) << nome;
        const auto* c = b->entities[i]->As<CircleGeom>();
        ASSERT_NE(c, nullptr) << nome;
        EXPECT_EQ(c->centre.x, 0);
        EXPECT_EQ(c->centre.y, 0);
        EXPECT_EQ(c->radius, raio) << nome;
        EXPECT_EQ(b->entities[i]->color, 7) << nome;
        if (escalaHachura == 0) {
            EXPECT_EQ(b->entities.size(), i + 1) << nome;
            return;
        }
        ASSERT_EQ(b->entities.size(), i + 2) << nome;
        const auto* hch = b->entities[i + 1]->As<HatchGeom>();
        ASSERT_NE(hch, nullptr) << nome;
        EXPECT_TRUE(hch->IsSolid()) << nome;
        EXPECT_EQ(hch->scale, escalaHachura) << nome;
        ASSERT_EQ(hch->loops.size(), 1u);
        EXPECT_TRUE(hch->loops[0].isCircle);
        EXPECT_EQ(hch->loops[0].radius, raio);
    }
};

std::vector<LinhaBloco> Solo(double y) {
    std::vector<LinhaBloco> v;
    for (int i = -20; i <= 15; i += 5) v.push_back({i + 5.0, y, double(i), y - 5, 97});
    return v;
}

TEST_F(EstruturaTest, BlocosDeApoioEntidadePorEntidade) {
    Programa ctx;
    BlocosDiagrama b;
    DefineBlocosApoio(ctx, h, b);
    EXPECT_TRUE(Entidades().empty()) << "every entity went into its block";
    EXPECT_EQ(ctx.Desenho.QdeEntidades, 13) << "the list holds the last block, Apoio";

    const Block* engaste = BlocoPorId(b.Engaste);
    ASSERT_NE(engaste, nullptr);
    EXPECT_EQ(engaste->name, "Engaste");
    EsperaLinhas(engaste, 0, {{-20, 0, 20, 0, 7}}, "Engaste");
    EsperaLinhas(engaste, 1, Solo(0), "Engaste");
    EsperaPonto(engaste, 9, 2, 1, "Engaste");

    const Block* ponto = BlocoPorId(b.Ponto);
    ASSERT_NE(ponto, nullptr);
    EXPECT_EQ(ponto->name, "Ponto");
    EsperaPonto(ponto, 0, 2, 2, "Ponto");

    const Block* rotula = BlocoPorId(b.Rotula);
    ASSERT_NE(rotula, nullptr);
    EXPECT_EQ(rotula->name, "Rotula");
    EsperaPonto(rotula, 0, 5, 0, "Rotula");

    const Block* apoio = BlocoPorId(b.Apoio);
    ASSERT_NE(apoio, nullptr);
    EXPECT_EQ(apoio->name, "Apoio");
    EsperaLinhas(apoio, 0, {{-20, -10, 20, -10, 7}, {0, 0, -7.5, -10, 7}, {0, 0, 7.5, -10, 7}}, "Apoio");
    EsperaLinhas(apoio, 3, Solo(-10), "Apoio");
    EsperaPonto(apoio, 11, 2, 1, "Apoio");
    for (const Block* bl : {engaste, ponto, rotula, apoio}) {
        EXPECT_EQ(bl->base.x, 0);
        EXPECT_EQ(bl->base.y, 0);
    }
}

TEST_F(EstruturaTest, BlocosDeSetaCisalhadosPelaInclinacao) {
    Programa ctx;
    ctx.Forma.AnguloInclinacao = GrausParaRadianos(15);
    const double t = std::tan(ctx.Forma.AnguloInclinacao);
    BlocosDiagrama b;
    DefineBlocosVento(ctx, h, b);
    EXPECT_TRUE(Entidades().empty());
    struct Caso {
        std::int32_t id;
        const char* nome;
        std::vector<LinhaBloco> linhas;
    } casos[] = {
        {b.FVEB, "FVEB", {{30 * t, 30, 0, 0, 184}, {5 * t - 2, 5, 0, 0, 184}, {5 * t + 2, 5, 0, 0, 184}}},
        {b.FVDB, "FVDB", {{-30 * t, 30, 0, 0, 184}, {-2 - 5 * t, 5, 0, 0, 184}, {2 - 5 * t, 5, 0, 0, 184}}},
        {b.FVEC, "FVEC", {{0, 0, -30 * t, -30, 184}, {0, 0, 2 - 5 * t, -5, 184}, {0, 0, -2 - 5 * t, -5, 184}}},
        {b.FVDC, "FVDC", {{0, 0, 30 * t, -30, 184}, {0, 0, 5 * t - 2, -5, 184}, {0, 0, 5 * t + 2, -5, 184}}},
        {b.FHD, "FHD", {{-30, 0, 0, 0, 184}, {-5, 2, 0, 0, 184}, {-5, -2, 0, 0, 184}}},
        {b.FHE, "FHE", {{0, 0, 30, 0, 184}, {5, 2, 0, 0, 184}, {5, -2, 0, 0, 184}}},
    };
    // The shared list of block entities is left holding the last block's three lines.
    ASSERT_EQ(ctx.Desenho.QdeEntidades, 3);
    ASSERT_EQ(ctx.Desenho.EntidadesBloco.size(), 4u);
    EXPECT_EQ(scope.engine().Resolve<Entity>(ctx.Desenho.EntidadesBloco[1])->block, BlocoPorId(b.FHE));
    std::int32_t anterior = 0;
    for (const auto& c : casos) {
        const Block* bl = BlocoPorId(c.id);
        ASSERT_NE(bl, nullptr) << c.nome;
        EXPECT_EQ(bl->name, c.nome);
        EXPECT_EQ(bl->entities.size(), 3u) << c.nome;
        EsperaLinhas(bl, 0, c.linhas, c.nome);
        EXPECT_GT(c.id, anterior) << "defined in the order of the table";
        anterior = c.id;
    }
}

struct Insercao {
    const char* bloco;
    double x, y;
};

struct CasoApoios {
    std::int16_t estrutura;
    bool rotulada;
    std::vector<Insercao> insercoes;
    int eixosPilar, eixosViga, tirantes, circulos;
};

class ApoiosTest : public EstruturaTest, public ::testing::WithParamInterface<CasoApoios> {};

TEST_P(ApoiosTest, EixosESimbolosDoTipo) {
    const CasoApoios& c = GetParam();
    Programa ctx;
    ctx.CalculoAtual.Estrutura = c.estrutura;
    ctx.CalculoAtual.Rotulada = ParaBooleano16(c.rotulada);
    ctx.CalculoAtual.Vao = 20;
    ctx.CalculoAtual.PeDireito = 6;
    ctx.CalculoAtual.Inclinacao = 10;
    ctx.Desenho.EscalaSimbolos = 2;
    CriarEstilosDesenho(ctx, h);
    DesenhaEstrutura(ctx, h, janela, est);
    const double a = GrausParaRadianos(10), H = std::tan(a) * 2000 / 2;
    EXPECT_DOUBLE_EQ(ctx.Forma.AnguloInclinacao, a);
    EXPECT_DOUBLE_EQ(est.AlturaCumeeira, H);

    int pilar = 0, viga = 0, tirante = 0, circulos = 0;
    std::vector<const Entity*> inserts;
    for (const Entity* e : Entidades()) {
        if (const auto* l = e->As<LineGeom>()) {
            if (e->userData == 2) {
                ++pilar;
                EXPECT_EQ(l->p1.x, l->p2.x);
            } else if (e->userData == 1) {
                ++viga;
            } else if (e->userData == 3) {
                ++tirante;
                EXPECT_DOUBLE_EQ(l->p1.x, 12);   // 6u
                EXPECT_DOUBLE_EQ(l->p2.x, 1988); // V - 6u
                EXPECT_FALSE(e->locked);
            }
        } else if (const auto* ci = e->As<CircleGeom>()) {
            ++circulos;
            EXPECT_EQ(ci->radius, 4);
            EXPECT_TRUE(e->locked);
            EXPECT_TRUE(ci->centre.x == 8 || ci->centre.x == 1992) << ci->centre.x;
        } else if (e->As<InsertGeom>()) {
            inserts.push_back(e);
        }
    }
    EXPECT_EQ(pilar, c.eixosPilar);
    EXPECT_EQ(viga, c.eixosViga);
    EXPECT_EQ(tirante, c.tirantes);
    EXPECT_EQ(circulos, c.circulos);
    ASSERT_EQ(inserts.size(), c.insercoes.size());
    for (std::size_t i = 0; i < inserts.size(); ++i) {
        const auto* ins = inserts[i]->As<InsertGeom>();
        const Insercao& esperado = c.insercoes[i];
        EXPECT_EQ(ins->block->name, esperado.bloco) << i;
        EXPECT_NEAR(ins->position.x, esperado.x, 1e-9) << i;
        EXPECT_NEAR(ins->position.y, esperado.y < 1e8 ? esperado.y : H, 1e-9) << i;
        EXPECT_EQ(ins->scale, 2);
        EXPECT_EQ(ins->angle, 0);
        EXPECT_TRUE(inserts[i]->locked);
        EXPECT_EQ(Camada(inserts[i]), "Camada Azul Escuro");
    }
}

constexpr double kCumeeira = 1e9; // stands for the ridge height in the table

INSTANTIATE_TEST_SUITE_P(
    Tipos, ApoiosTest,
    ::testing::Values(
        CasoApoios{0, true,
                   {{"Engaste", 0, -600}, {"Engaste", 2000, -600}, {"Ponto", 0, 0}, {"Ponto", 2000, 0},
                    {"Ponto", 1000, kCumeeira}, {"Rotula", 1000, kCumeeira}},
                   2, 2, 1, 2},
        CasoApoios{0, false,
                   {{"Engaste", 0, -600}, {"Engaste", 2000, -600}, {"Ponto", 0, 0}, {"Ponto", 2000, 0},
                    {"Ponto", 1000, kCumeeira}},
                   2, 2, 1, 2},
        CasoApoios{1, false,
                   {{"Engaste", 0, -600}, {"Engaste", 2000, -600}, {"Ponto", 0, 0}, {"Ponto", 2000, 0},
                    {"Ponto", 1000, kCumeeira}},
                   2, 2, 0, 0},
        CasoApoios{2, true, {{"Engaste", 0, -600}, {"Ponto", 0, 0}, {"Apoio", 1000, kCumeeira}}, 1, 1, 0, 0},
        CasoApoios{3, true, {{"Engaste", 0, -600}, {"Ponto", 0, 0}}, 1, 1, 0, 0},
        CasoApoios{7, false, {}, 0, 0, 0, 0}));

// A 20 m span gives the symbol scale 2: a fixed support 80 cm wide, a joint dot of radius 4 cm.
TEST_F(EstruturaTest, VaoDeVinteMetrosDaEscalaDois) {
    Programa ctx;
    ctx.CalculoAtual.Estrutura = 3;
    ctx.CalculoAtual.Vao = 20;
    ctx.CalculoAtual.PeDireito = 6;
    ctx.Desenho.EscalaSimbolos = ctx.CalculoAtual.Vao / 10;
    DesenhaEstrutura(ctx, h, janela, est);
    CadRegen(h);
    // Only the axes and the two inserts: the extents are the support's width and the dot's radius.
    const double esquerda = CadGetExtentLeft(h), direita = CadGetExtentRight(h);
    EXPECT_NEAR(esquerda, -40, 1e-9);
    std::vector<const InsertGeom*> ins;
    for (const Entity* e : Entidades())
        if (const auto* i = e->As<InsertGeom>()) ins.push_back(i);
    ASSERT_EQ(ins.size(), 2u);
    EXPECT_EQ(ins[0]->block->name, "Engaste");
    EXPECT_EQ(ins[0]->scale * 40, 80);
    EXPECT_EQ(ins[1]->block->name, "Ponto");
    EXPECT_EQ(ins[1]->scale * 2, 4);
    EXPECT_GT(direita, 0);

    // Inserting the supports again first erases the inserts there: still two, the axes kept.
    InsereApoios(ctx, h, est);
    int inserts = 0, linhas = 0;
    for (const Entity* e : Entidades()) {
        inserts += e->As<InsertGeom>() != nullptr;
        linhas += e->As<LineGeom>() != nullptr;
    }
    EXPECT_EQ(inserts, 2);
    EXPECT_EQ(linhas, 2);
}

} // namespace
