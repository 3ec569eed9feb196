// A drawing made with every layer role and both dimension and multiline styles: saved as DXF and
// read back by an independent reader (python3-ezdxf: audit, layers with their colours, line types
// and locks), and rendered to PNG to be looked at.
#include "cad/estilos_desenho.h"

#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "cadengine/view/offscreen.h"
#include "support/comando_externo.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace vendrix;
using namespace vendrix::cadengine;

namespace {

// Resource root taken from the source folder the build names; "Modelos/" under it becomes the
// engine's support folder, where the styles look for their line-type file.
const std::string kRecursos = std::string(VENDRIX_SOURCE_DIR) + "/resources/";

TEST(AmostraEstilos, DxfLidoPorOutroLeitorEImagem) {
    // argc and argv are static because QGuiApplication keeps referring to them for its whole life;
    // the application is made once, never deleted, and reused by any later test in the run.
    static int argc = 1;
    static char nome[] = "cad_tests";
    static char* argv[] = {nome, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    EngineScope escopo;
    // Set before CriarEstilosDesenho, since the dashed line type is only made when the support
    // folder holds its file.
    escopo.engine().supportFolder = kRecursos + "Modelos/";
    const CadHandle h = CadCreate();
    // Cover 2 and ferro1 10, the same values the other test's Restyle defaults to.
    FonteEstilos fonte{2, 10, 0};
    CriarEstilosDesenho(h, fonte);
    // One labelled stroke per role, the role-10 line after role 4, as the sketches draw it.
    for (std::int16_t papel = 1; papel <= 10; ++papel) {
        // Role 10 keeps the layer of the role before it, so after role 4 its stroke lands on
        // "Camada Cinza", dashed; the script expects exactly that at y = -400.
        if (papel == 10) DefinirCamada(4, h);
        DefinirCamada(papel, h);
        // Strokes step 40 down: role 1 at -40, role 2 at -80, role 10 at -400, the keys the script
        // looks lines up by.
        const double y = -40.0 * papel;
        CadAddLine(h, 0, y, 0, 400, y, 0);
        // Each label goes back to role 1, so every label sits on "Camada Preta" whatever its
        // stroke's role.
        DefinirCamada(1, h);
        CadSetTextHeight(h, 12);
        CadAddText(h, "Papel " + std::to_string(papel) + ": " + CamadaDoPapel(papel), 420, y - 5, 0);
    }
    DefinirCamada(3, h);
    for (const char* estilo : {"Elemento", "Secao"}) {
        CadSetCurDimStyleByName(h, estilo);
        // Both dimensions sit below the last stroke at -400: Elemento at -480, Secao at -520.
        const double y = std::string(estilo) == "Secao" ? -520 : -480;
        // Three points are set before each CadAddDim: two ends 300 apart on the same y and a third
        // 15 below them.
        CadAddDimPoint(0, 0, y, 0);
        CadAddDimPoint(1, 300, y, 0);
        CadAddDimPoint(2, 0, y - 15, 0);
        CadAddDim(h, 1);
    }
    DefinirCamada(1, h);
    CadSetCurMlineStyleByName(h, "Elemento");
    // Vertices are cleared first, so the multiline takes only the four corners of the 400 by 40
    // box below.
    CadClearVertices();
    for (auto [x, y] : {std::pair{0.0, -600.0}, {400.0, -600.0}, {400.0, -560.0}, {0.0, -560.0}}) CadAddVertex(x, y, 0);
    CadAddMline(h, 1);
    CadRegen(h);

    const std::filesystem::path pasta = std::filesystem::temp_directory_path() / "vendrix_amostra_estilos";
    std::filesystem::create_directories(pasta);
    const std::string png = (pasta / "estilos.png").string();
    // The image is saved before the ezdxf check, so it is made even when the rest of the test is
    // skipped.
    ASSERT_TRUE(SaveDrawingPng(escopo.engine(), *escopo.engine().GetDrawing(h), png, 1400, 900));

    if (!teste::TemEzdxf()) GTEST_SKIP() << "no ezdxf";
    const std::string dxf = (pasta / "estilos.dxf").string();
    CadSetDwgVersion(7);
    // A save returns 1; on any other value the engine's lastError is shown.
    ASSERT_EQ(CadFileSaveAs(h, CadGetWindow(h), dxf), 1) << escopo.engine().lastError;
    // The script fails on any audit error; it takes each layer's colour by absolute value, since a
    // negative DXF colour only marks a layer off.
    const std::string script = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
assert not auditor.has_errors, auditor.errors
want = [("Camada Cian",4,"CONTINUOUS",0),("Camada Cinza",9,"CONTINUOUS",0),("Camada Azul Escuro",184,"CONTINUOUS",1),
        ("Camada Vermelho Bonito",230,"CONTINUOUS",1),("Camada Verde Escuro",97,"CONTINUOUS",1),
        ("Camada Verde Claro",84,"CONTINUOUS",1),("Camada Azul Bonito",160,"CONTINUOUS",0),
        ("Camada Preta",7,"CONTINUOUS",0),("Camada Magenta",6,"DASHED",0)]
for name, colour, lt, locked in want:
    l = doc.layers.get(name)
    assert abs(l.dxf.color) == colour, (name, l.dxf.color)
    assert l.dxf.linetype.upper() == lt, (name, l.dxf.linetype)
    assert int(l.is_locked()) == locked, (name, l.is_locked())
assert "Camada Tracejada" not in doc.layers
lines = {}
for e in doc.modelspace().query("LINE"):
    lines.setdefault(round(e.dxf.start.y), e.dxf.layer)
assert lines[-40] == "Camada Preta" and lines[-80] == "Camada Magenta" and lines[-400] == "Camada Cinza", lines
assert {d.dxf.dimstyle for d in doc.modelspace().query("DIMENSION")} == {"Elemento", "Secao"}
print("ok")
)";
    // The script goes to a file and runs with the DXF path as its one argument; its output is
    // shown if it fails.
    const std::string arquivoScript = (pasta / "confere.py").string();
    FILE* f = std::fopen(arquivoScript.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(script.c_str(), f);
    std::fclose(f);
    const std::string comando = std::string(teste::kPython) + " " + teste::Aspas(arquivoScript) + " " + teste::Aspas(dxf);
    std::string saida;
    EXPECT_EQ(teste::ExecutaComando(comando, saida), 0) << saida;
}

} // namespace
