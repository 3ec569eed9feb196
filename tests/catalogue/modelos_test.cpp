// The model pictures the build draws: each opens through the CAD engine and holds its sketch and
// its title; the model list reads a folder as the model choice does.
#include "catalogue/lista_modelos.h"

#include "base/caminhos.h"
#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "cadengine/queries.h"
#include "cadengine/view/cad_view_api.h"

#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace vendrix {
namespace {

TEST(Modelos, EachPictureOpensWithItsSketchAndTitle) {
    const std::string pasta = VENDRIX_MODELOS_DIR;
    const QByteArray capturas = qgetenv("VENDRIX_CAPTURAS");
    for (const char* codigo : {"P001", "P002", "V001", "V002", "V003"}) {
        const std::string arquivo = pasta + "/" + codigo + ".vec";
        ASSERT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
        const CadHandle h = CadCreate();
        ASSERT_NE(CadFileOpen(h, 0, arquivo), 0) << arquivo;
        int entidades = 0;
        bool titulo = false;
        for (const cadengine::Entity* e : cadengine::CurrentEngine().GetDrawing(h)->ModelEntities()) {
            ++entidades;
            if (const auto* t = e->As<cadengine::TextGeom>(); t && t->text.rfind(codigo, 0) == 0) titulo = true;
        }
        EXPECT_GT(entidades, 3) << codigo;
        EXPECT_TRUE(titulo) << codigo;
        std::string nome;
        CadGetShortFileName(h, nome);
        EXPECT_EQ(nome, std::string(codigo) + ".vec");
        if (!capturas.isEmpty()) {
            EXPECT_EQ(CadRenderPng(h, capturas.toStdString() + "/modelo_" + codigo + ".png", 800, 600), 1);
        }
        CadDelete(h);
    }
}

// The pictures are drawn at build time in a scratch folder that is gone once they are written, and
// opened from wherever the program runs: their text style names the program's own font, found in the
// program's font folder, and their texts and dimensions measure as they do with that font named by
// its full path.
TEST(Modelos, ThePicturesTakeTheProgramsFontFromTheProgramFolder) {
    namespace ce = cadengine;
    auto& motor = ce::CurrentEngine();
    const std::string programa = std::filesystem::path(VENDRIX_MODELOS_DIR).parent_path().string() + "/";
    const std::string fonte = PastaFontes(programa) + FonteTexto;
    const std::string pastaAntes = std::exchange(motor.fontFolder, PastaFontes(programa));
    for (const char* codigo : {"P001", "P002", "V001", "V002", "V003"}) {
        SCOPED_TRACE(codigo);
        const CadHandle h = CadCreate();
        ASSERT_NE(CadFileOpen(h, 0, std::string(VENDRIX_MODELOS_DIR) + "/" + codigo + ".vec"), 0);
        ce::Drawing& d = *motor.GetDrawing(h);
        ce::TextStyle* texto = d.FindTextStyle("Texto");
        ASSERT_NE(texto, nullptr);
        EXPECT_EQ(motor.FontFile(texto->fontFile), fonte) << texto->fontFile;

        std::vector<ce::Box> abertos;
        int medidos = 0;
        for (const ce::Entity* e : d.ModelEntities()) {
            abertos.push_back(ce::EntityExtents(d, *e));
            if (e->As<ce::TextGeom>() || e->As<ce::DimensionGeom>()) ++medidos;
        }
        EXPECT_GT(medidos, 1);
        texto->fontFile = fonte;
        std::size_t i = 0;
        for (const ce::Entity* e : d.ModelEntities()) {
            const ce::Box b = ce::EntityExtents(d, *e), &a = abertos.at(i++);
            EXPECT_EQ(std::vector<double>({a.minX, a.minY, a.maxX, a.maxY}),
                      std::vector<double>({b.minX, b.minY, b.maxX, b.maxY}));
        }
        CadDelete(h);
    }
    motor.fontFolder = pastaAntes;
}

// The pictures draw their section lines as the editor's sketch of a stored form-work does: on the
// layer "Camada Magenta" in the program's dashed line type, taken from the program's model files and
// not from the scratch folder the pictures are drawn in.
TEST(Modelos, SectionLinesAreDashedAsInTheSketch) {
    namespace ce = cadengine;
    auto& motor = ce::CurrentEngine();
    const CadHandle referencia = CadCreate();
    ASSERT_NE(CadAddLinetypeF(referencia, "dashed", std::string(VENDRIX_MODELOS_DIR) + "/acad.lin"), 0);
    const ce::LineType* tracejada = motor.GetDrawing(referencia)->FindLineType("dashed");
    ASSERT_NE(tracejada, nullptr);
    ASSERT_FALSE(tracejada->IsContinuous());
    int tracejadas = 0;
    for (const char* codigo : {"P001", "P002", "V001", "V002", "V003"}) {
        SCOPED_TRACE(codigo);
        const CadHandle h = CadCreate();
        ASSERT_NE(CadFileOpen(h, 0, std::string(VENDRIX_MODELOS_DIR) + "/" + codigo + ".vec"), 0);
        const ce::Drawing& d = *motor.GetDrawing(h);
        const ce::Layer* magenta = d.FindLayer("Camada Magenta");
        ASSERT_NE(magenta, nullptr);
        ASSERT_NE(magenta->lineType, nullptr);
        EXPECT_EQ(magenta->lineType->pattern, tracejada->pattern);
        for (const ce::Entity* e : d.ModelEntities()) {
            if (e->layer != magenta) continue;
            const ce::LineType* tipo = e->lineType ? e->lineType : magenta->lineType;
            EXPECT_FALSE(tipo->IsContinuous());
            ++tracejadas;
        }
        CadDelete(h);
    }
    EXPECT_GT(tracejadas, 0);
    CadDelete(referencia);
}

TEST(Modelos, ListIsRegularFilesOfThePieceTypeIgnoringCase) {
    namespace fs = std::filesystem;
    const fs::path pasta = fs::temp_directory_path() / "vendrix_lista_modelos";
    fs::remove_all(pasta);
    fs::create_directories(pasta / "p003.vec");  // a folder, not a model
    for (const char* nome : {"V002.vec", "v001.VEC", "P001.vec", "p002.vec", "V003.txt", "Xv.vec"})
        std::ofstream(pasta / nome) << "x";
    EXPECT_EQ(ListaModelos(pasta.string(), 0), (std::vector<std::string>{"P001.vec", "p002.vec"}));
    EXPECT_EQ(ListaModelos(pasta.string(), 1), (std::vector<std::string>{"v001.VEC", "V002.vec"}));
    EXPECT_TRUE(ListaModelos((pasta / "nada").string(), 0).empty());
    fs::remove_all(pasta);
}

} // namespace
} // namespace vendrix
