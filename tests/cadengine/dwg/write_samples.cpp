// Writes the sample drawings in every DWG and DXF version into the folder given, for outside readers;
// with "lines N..." after the folder, drawings of N lines with a text every tenth line as DWG 2007.
#include "cadengine/dwg/drawing_dwg.h"
#include "cadengine/dwg/dwg_writer.h"
#include "cadengine/engine.h"
#include "sample_drawing.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    using namespace vendrix;
    using namespace vendrix::cadengine;
    using namespace vendrix::cadengine::dwg;
    std::string dir = argc > 1 ? argv[1] : ".";
    int status = 0;
    if (argc > 2 && std::string_view(argv[2]) == "lines") {
        for (int k = 3; k < argc; ++k) {
            const int lines = std::atoi(argv[k]);
            std::string error;
            const std::string path = dir + "/lines_" + std::to_string(lines) + ".dwg";
            if (!SaveDwgFile(testing::LinesDrawing(lines), path, 9, error)) {
                std::printf("%d lines: %s\n", lines, error.c_str());
                status = 1;
            }
        }
        return status;
    }
    for (int v : {6, 7, 8, 9}) {
        std::string error;
        std::string path = dir + "/sample_v" + std::to_string(v) + ".dwg";
        if (!SaveDwgFile(testing::SampleDrawing(), path, v, error)) {
            std::printf("version %d: %s\n", v, error.c_str());
            status = 1;
        }
        std::string large = dir + "/large_v" + std::to_string(v) + ".dwg";
        if (!SaveDwgFile(testing::LargeDrawing(800), large, v, error)) status = 1;
    }
    // A drawing of the CAD model, saved through the engine's "save as".
    EngineScope scope;
    InstallDwgWriter(scope.engine());
    CadHandle h = CadCreate();
    testing::BuildModelSample(h);
    for (int v : {6, 7, 8, 9}) {
        CadSetDwgVersion(v);
        if (!CadFileSaveAs(h, 0, dir + "/model_v" + std::to_string(v) + ".dwg")) status = 1;
    }
    // And as DXF of both versions, as the save dialog's two DXF types give it.
    CadSetDxfVersion(6);
    if (!CadFileSaveAs(h, 0, dir + "/model_r14.dxf")) status = 1;
    CadSetDwgVersion(7);
    CadSetDxfVersion(7);
    if (!CadFileSaveAs(h, 0, dir + "/model_2000.dxf")) status = 1;
    return status;
}
