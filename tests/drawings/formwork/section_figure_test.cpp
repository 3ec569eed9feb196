// The section figures of the form-work editor by type, and the section store that writes the boxes
// into the section's row and shows its figure and properties.
#include "base/erro.h"
#include "drawings/formwork/figura_secao.h"
#include "drawings/formwork/gravar_secao.h"
#include "sketch_fixture.h"

#include <cmath>

namespace vendrix::teste {
namespace {

using cadengine::DimensionGeom;

class Figura : public ::testing::Test {
protected:
    Figura() { e.Forma("V003"); }
    GeometriaSecaoDados& G() { return e.t.ctx.Forma.GeometriaSecao; }
    std::vector<const Entity*> Entidades() { return e.Soltas(); }
    const Entity* Contorno() { return Entidades().at(0); }
    std::vector<DimensionGeom> Cotas() {
        std::vector<DimensionGeom> v;
        for (const Entity* x : Entidades())
            if (x->Kind() == EntityKind::Dimension) v.push_back(std::get<DimensionGeom>(x->geom));
        return v;
    }
    void ExpectVertices(std::initializer_list<std::pair<double, double>> esperado, double tol) {
        ExpectPoints(Pl(Contorno()).vertices, esperado, tol);
    }
    std::vector<std::string> Textos() {
        std::vector<std::string> t;
        for (const auto& d : Cotas()) t.push_back(d.textOverride);
        return t;
    }
    Esboco e;
};

TEST_F(Figura, RectangleWithNamesOrValues) {
    G() = {};
    G().B1 = 20, G().H = 40, G().B2 = 7;
    DesenhaSecaoTipo1(e.c, false);
    EXPECT_EQ(G().B2, 20);
    EXPECT_EQ(Contorno()->color, 7);
    EXPECT_EQ(Contorno()->layer->name, "Camada Preta");
    ExpectVertices({{0, 0}, {20, 0}, {20, 40}, {0, 40}, {0, 0}}, 0);
    auto c = Cotas();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(Textos(), (std::vector<std::string>{"B1", "H"}));
    EXPECT_EQ(c[0].points[2].y, -2);
    EXPECT_EQ(c[1].points[2].x, 23);
    DesenhaSecaoTipo1(e.c, true);
    EXPECT_EQ(Textos(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Entidades().size(), 3u); // the second figure alone
}

TEST_F(Figura, DoubleT) {
    struct Caso {
        double ang1, d;
    };
    for (auto [ang1, d] : {Caso{0, 8}, Caso{45, 23}, Caso{90, 23}}) {
        G() = {};
        G().H = 60, G().B1 = 40, G().Bw = 10, G().Hi1 = 8, G().Ang1 = ang1;
        DerivaAlturasMesa(G());
        EXPECT_NEAR(G().AlturaMesa1, d, 1e-9) << ang1;
        DesenhaSecaoTipo2(e.c, false);
        ExpectVertices({{0, 0}, {40, 0}, {40, 8}, {25, d}, {25, 60 - d}, {40, 52}, {40, 60}, {0, 60}, {0, 52},
                        {15, 60 - d}, {15, d}, {0, 8}},
                       1e-9);
        EXPECT_EQ(Textos(), (std::vector<std::string>{"B1", "BW", "HI1", "H", ""})) << ang1;
    }
    G().Ang1 = 0;
    DerivaAlturasMesa(G());
    DesenhaSecaoTipo2(e.c, true);
    auto c = Cotas();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_NEAR(c[1].points[2].y, 54, 1e-12);
    EXPECT_EQ(c[2].points[2].x, 42);
    EXPECT_EQ(c[3].points[2].x, 44);
    EXPECT_EQ(c[5].points[2].x, -2);
    EXPECT_EQ(c[5].points[0].y - c[5].points[1].y, 8);
}

TEST_F(Figura, TSectionExamples) {
    G() = {};
    G().H = 60, G().B1 = 40, G().B2 = 10, G().Hi1 = 5, G().Hi2 = 20, G().Ang1 = 90, G().Ang2 = 0, G().Ang3 = 90;
    const auto antes = G();
    DesenhaSecaoTipo3(e.c, false);
    ExpectVertices({{15, 0}, {25, 0}, {25, 20}, {40, 55}, {40, 60}, {0, 60}, {0, 55}, {15, 20}}, 1e-12);
    EXPECT_EQ(Textos(), (std::vector<std::string>{"B2", "H", "B1", "Hi1", "Hi2"}));
    EXPECT_EQ(G().B2, antes.B2);

    G().B2 = 12, G().Hi1 = 6, G().Hi2 = 18, G().Ang1 = 75, G().Ang2 = 30, G().Ang3 = 80;
    DesenhaSecaoTipo3(e.c, false);
    ExpectVertices({{14, 0}, {26, 0}, {29.173886, 18}, {38.392305, 54}, {40, 60}, {0, 60}, {1.607695, 54},
                    {10.826114, 18}},
                   1e-6);
    EXPECT_EQ(Textos(), (std::vector<std::string>{"B2", "H", "B1", "Hi1", "Hi2", "Ang3", "Ang2", "Ang1"}));
    auto c = Cotas();
    EXPECT_NEAR(c[5].points[0].x, 13.823673, 1e-6);
    EXPECT_NEAR(c[6].points[0].x, 6.216905, 1e-6);
    EXPECT_NEAR(c[6].points[0].y, 36, 1e-9);
    EXPECT_NEAR(c[7].points[0].x, 0.803848, 1e-6);
    EXPECT_NEAR(c[7].points[0].y, 57, 1e-9);
    DesenhaSecaoTipo3(e.c, true);
    EXPECT_EQ(Textos(), std::vector<std::string>(8, ""));
}

TEST_F(Figura, TSectionAnglesOfZero) {
    G() = {};
    G().H = 60, G().B1 = 40, G().B2 = 10, G().Hi1 = 5, G().Hi2 = 20, G().Ang1 = 0, G().Ang2 = 0, G().Ang3 = 0;
    DesenhaSecaoTipo3(e.c, false);
    ExpectVertices({{15, 0}, {25, 0}, {25, 20}, {40, 55}, {40, 60}, {0, 60}, {0, 55}, {15, 20}}, 1e-12);
    // Ang3 = 0 marks the right angle at vertex 1; the Ang1 dimension has no crossing and is left out.
    EXPECT_EQ(Textos(), (std::vector<std::string>{"B2", "H", "B1", "Hi1", "Hi2", "Ang3"}));
    EXPECT_NEAR(Cotas()[5].points[0].x, 15, 1e-12);
}

TEST_F(Figura, TypeFourAndUnknownTypesClearTheDrawing) {
    G() = {};
    G().B1 = 20, G().H = 40;
    DesenhaSecaoTipo1(e.c, false);
    for (int tipo : {4, 0, 7}) {
        EXPECT_FALSE(DesenhaFiguraSecao(e.c, tipo, false));
        EXPECT_TRUE(Entidades().empty()) << tipo;
    }
}

class Armazena : public Figura {
protected:
    Armazena() {
        // Sections are edited while their form-work is altered.
        e.t.ctx.EmAlteracao = Verdadeiro;
        e.tela.S0 = "S03";
        const char* caixas[9] = {"50", "30,5", "12", "0", "0", "0", "0", "0", "0"};
        for (int i = 0; i < 9; ++i) caixa[i] = caixas[i];
        G().TipoSecao = 1;
    }
    void Grava() {
        e.tela.ValoresS = caixa;
        GravarSecao(e.c, numero);
    }
    GeometriaSecaoDados Linha(int n) { return e.t.LeSecao(e.t.ctx.Forma.CodigoPecaAtual, n); }
    std::array<std::string, 9> caixa;
    std::int16_t numero = -1;
};

TEST_F(Armazena, EmptyLabelDoesNothing) {
    e.tela.S0 = "";
    const auto antes = Linha(3);
    Grava();
    EXPECT_EQ(numero, -1);
    EXPECT_TRUE(e.t.dialogos.Mostradas.empty());
    EXPECT_EQ(Linha(3).H, antes.H);
    EXPECT_TRUE(Entidades().empty());
}

TEST_F(Armazena, MissingRowOnlyTellsSo) {
    e.tela.S0 = "S12";
    Grava();
    EXPECT_EQ(numero, 12);
    ASSERT_EQ(e.t.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(e.t.dialogos.Mostradas[0].Texto, "Nao existe secao gravada");
    EXPECT_EQ(e.t.dialogos.Mostradas[0].Icone, Icone::Nenhum);
    EXPECT_TRUE(Entidades().empty());
}

TEST_F(Armazena, TypeOneKeepsTheTypedB2AndShowsTheRectangle) {
    Grava();
    EXPECT_EQ(numero, 3);
    const auto l = Linha(3);
    EXPECT_EQ(l.H, 50);
    EXPECT_EQ(l.B1, 30.5); // read with the decimal comma
    EXPECT_EQ(l.B2, 12);
    EXPECT_EQ(G().B2, 30.5);
    EXPECT_EQ(e.tela.J[1], TextoNumero(50 * 30.5));
    EXPECT_EQ(e.tela.J[2], TextoNumero(25));
    EXPECT_EQ(e.tela.J[0], TextoNumero(30.5 * 50 * 50 * 50 / 12));
    EXPECT_EQ(Conta(Entidades(), EntityKind::Dimension), 2);
}

TEST_F(Armazena, ABadBoxLeavesTheRowUntouched) {
    const auto antes = Linha(3);
    caixa[5] = "x";
    EXPECT_THROW(Grava(), ErroExecucao);
    const auto l = Linha(3);
    EXPECT_EQ(l.H, antes.H);
    EXPECT_EQ(l.B1, antes.B1);
    EXPECT_FALSE(e.t.ctx.BancoDados->InTransaction());
}

TEST_F(Armazena, AnUnchangedRowIsNotRewritten) {
    Grava();
    const auto marca = e.t.ctx.BancoDados->ChangeStamp();
    Grava();
    EXPECT_EQ(e.t.ctx.BancoDados->ChangeStamp(), marca);
    caixa[0] = "51";
    Grava();
    EXPECT_NE(e.t.ctx.BancoDados->ChangeStamp(), marca);
}

TEST_F(Armazena, TypeFourClearsFigureAndProperties) {
    Grava();
    ASSERT_FALSE(e.tela.J[1].empty());
    G().TipoSecao = 4;
    Grava();
    EXPECT_TRUE(Entidades().empty());
    for (const auto& j : e.tela.J) EXPECT_EQ(j, "");
}

TEST_F(Armazena, FlangeDepthOfTheStoredRow) {
    struct Caso {
        const char* ang1;
        double d;
    };
    for (auto [ang1, d] : {Caso{"90", 23}, Caso{"0", 8}}) {
        G().TipoSecao = 2;
        caixa = {"60", "40", "0", "10", "8", "0", ang1, "0", "0"};
        Grava();
        EXPECT_NEAR(G().AlturaMesa1, d, 1e-9) << ang1;
    }
}

} // namespace
} // namespace vendrix::teste
