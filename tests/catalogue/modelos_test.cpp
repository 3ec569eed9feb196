// The model pictures the build draws: each opens through the CAD engine and holds its sketch and
// its title; the model list reads a folder as the model choice does.
#include "catalogue/lista_modelos.h"

#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "cadengine/view/cad_view_api.h"

#include <QByteArray>

#include <filesystem>
#include <fstream>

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
