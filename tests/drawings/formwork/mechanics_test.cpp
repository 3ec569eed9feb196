// The mechanics every form-work view shares: crossings that may not exist, bounded recess series,
// blocks with and without zero handles, and the drawing's resources found in the program folder.
#include "cadengine/styles.h"
#include "drawings/formwork/forma_viga.h"
#include "sketch_fixture.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace vendrix::teste {
namespace {

TEST(Cruzamento, ParallelOrDegenerateLinesHaveNone) {
    auto p = Cruzamento(0, 0, 10, 0, 5, -5, 5, 5);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->X, 5);
    EXPECT_EQ(p->Y, 0);
    EXPECT_FALSE(Cruzamento(0, 0, 10, 0, 0, 5, 10, 5));  // parallel
    EXPECT_FALSE(Cruzamento(0, 0, 10, 10, 2, 2, 7, 7));  // the same line
    EXPECT_FALSE(Cruzamento(3, 3, 3, 3, 5, -5, 5, 5));   // a line of no length
    EXPECT_FALSE(Cruzamento(0, 0, NAN, 0, 5, -5, 5, 5)); // a point without value
}

TEST(PassadasCavas, BoundedForEverySpacing) {
    struct Caso {
        double extensao, espacamento;
        bool alguma;
    } casos[] = {
        {450, 150, true},  {723.1, 150, true},  {450, 5, true},     {450, 1, true},
        {450, 0, false},   {450, -150, false},  {450, 1e-6, false}, {450, 0.3, false},
        {450, NAN, false}, {INFINITY, 150, false}, {0, 150, true},   {1e20, 150, false},
        {1e20, 1, false},
    };
    for (const auto& k : casos) {
        const int n = PassadasCavas(k.extensao, k.espacamento);
        EXPECT_EQ(n > 0, k.alguma) << k.extensao << " / " << k.espacamento;
        if (n > 0) {
            EXPECT_LE(n, std::fabs(k.extensao) / k.espacamento + 4);
        }
    }
}

TEST(TextosDoEsboco, LabelsAndMeasureNamesKeepTwoDigits) {
    EXPECT_EQ(RotuloCorte(1), "S01");
    EXPECT_EQ(RotuloCorte(10), "S10");
    EXPECT_EQ(RotuloCorte(100), "S00");
    EXPECT_EQ(NomeMedida(4), "M04");
}

TEST(AlturaMesaNaAlma, NinetyDegreesTakesNoTangent) {
    EXPECT_EQ(AlturaMesaNaAlma(25, 5, 5.5, 90), 15.5);
    EXPECT_EQ(AlturaMesaNaAlma(25, 5, 5.5, 0), 5.5);
    EXPECT_NEAR(AlturaMesaNaAlma(25, 5, 5.5, 17), 8.55730681, 1e-8);
}

class Mecanica : public ::testing::Test {
protected:
    Mecanica() {
        CadPurge(e.desenho, 0);
        e.c.CriaEstilos();
        e.c.d.CriarBlocos = Verdadeiro;
    }
    Esboco e;
};

TEST_F(Mecanica, ElementsWithoutValueAreLeftOut) {
    EXPECT_EQ(e.c.Linha(0, 0, NAN, 1), 0);
    EXPECT_EQ(e.c.Polilinha({{0, 0}, {INFINITY, 1}}, 0), 0);
    EXPECT_EQ(e.c.Cota(3, {{0, 0}, {1, NAN}, {0, 1}}), 0);
    EXPECT_NE(e.c.Linha(0, 0, 1, 1), 0);
    EXPECT_EQ(e.D().EntityCount(), 1u);
}

TEST_F(Mecanica, BlocksTakeTheListWithOrWithoutItsZeroHandles) {
    e.c.IniciaLista();
    e.c.Acrescenta(e.c.Linha(0, 0, 1, 1));
    e.c.Acrescenta(0);
    e.c.Acrescenta(e.c.Linha(0, 0, 2, 2));
    EXPECT_EQ(e.c.d.QdeEntidades, 3);
    const std::int32_t id = e.c.CriaBloco("Viga", true);
    EXPECT_NE(id, 0);
    EXPECT_EQ(e.DoBloco("Viga").size(), 2u);
    const CadHandle ins = e.c.InsereBloco(id);
    EXPECT_EQ(e.c.d.Forma.UltimaInsercao, ins);
    e.c.d.CriarBlocos = Falso;
    EXPECT_EQ(e.c.CriaBloco("Outro", false), 0);
    EXPECT_EQ(e.Bloco("Outro"), nullptr);
}

TEST_F(Mecanica, TopViewWithoutBlocksKeepsItsPickTarget) {
    e.Forma("V001");
    DesenharFormaViga(e.c);
    const auto antes = e.c.d.ContornoVigaSuperior;
    CadPurge(e.desenho, 0);
    e.c.CriaEstilos();
    e.c.d.CriarBlocos = Falso;
    DesenhaVigaSuperior(e.c, e.c.d.Forma.MeioVao);
    EXPECT_EQ(e.c.d.ContornoVigaSuperior, antes);
    EXPECT_EQ(e.Bloco("Viga Superior"), nullptr);
    EXPECT_EQ(e.Soltas().size(), 11u);
}

TEST_F(Mecanica, LineTypesComeFromTheProgramFolderWhateverTheCurrentDirectory) {
    const auto antes = std::filesystem::current_path();
    const auto outra = e.t.pasta / "Dados";
    std::filesystem::create_directories(outra);
    std::filesystem::current_path(outra);
    CadPurge(e.desenho, 0);
    e.c.CriaEstilos();
    e.c.Camada(2);
    std::filesystem::current_path(antes);
    const auto* tipo = e.D().FindLineType("dashed");
    ASSERT_NE(tipo, nullptr);
    EXPECT_FALSE(tipo->pattern.empty());
    EXPECT_EQ(e.D().current.layer->name, "Camada Magenta");
}

} // namespace
} // namespace vendrix::teste
