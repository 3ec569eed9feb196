// DXF output: each version is read back by an independent reader (Debian's python3-ezdxf, run
// by Debian's own interpreter) and checked for version, layers, entity counts, coordinates and
// texts; the text encoding is checked on its own.
#include "drawing_samples.h"

#include "cadengine/dxf_text.h"
#include "cadengine/dxf_writer.h"
#include "cadengine/julian_date.h"
#include "support/comando_externo.h"
#include "support/localidades.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::cadengine;
using namespace vendrix::teste;

namespace {

const std::string kLin = std::string(VENDRIX_SOURCE_DIR) + "/resources/Modelos/acad.lin";

TEST(DxfText, EncodesCodePage1252AndEscapesTheRest) {
    struct Row {
        const char* utf8;
        const char* dxf;
    } rows[] = {
        {"Fôrma ação", "F\xF4rma a\xE7\xE3o"},
        {"\xE2\x82\xAC 5", "\x80 5"},                 // the euro sign has a place in the code page
        {"a \xE2\x89\xA5 b", "a \\U+2265 b"},        // greater-or-equal has none
        {"tab\there", "tab here"},                  // control characters become blanks
        {"bad \xC3", "bad \\U+FFFD"},               // a cut sequence
        {"\xC2\x81", "\\U+0081"},                   // C1 controls are not in the code page
    };
    for (const Row& r : rows) EXPECT_EQ(Utf8ToDxfCp1252(r.utf8), r.dxf) << r.utf8;
}

class DxfFile : public ::testing::TestWithParam<DxfVersion> {
protected:
    EngineScope scope;
    CadHandle h = CadCreate();
    void SetUp() override { samples::BuildSample(h, kLin); }
};

TEST_P(DxfFile, HeaderAndSections) {
    std::string text = WriteDxfString(*scope.engine().GetDrawing(h), GetParam());
    bool r14 = GetParam() == DxfVersion::R14;
    EXPECT_NE(text.find(r14 ? "AC1014" : "AC1015"), std::string::npos);
    EXPECT_NE(text.find("ANSI_1252"), std::string::npos);
    for (const char* s : {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"})
        EXPECT_NE(text.find("  2\n" + std::string(s) + "\n"), std::string::npos) << s;
    EXPECT_EQ(text.find("LAYOUT\n") != std::string::npos, !r14); // layouts only from 2000 on
    EXPECT_EQ(text.substr(text.size() - 8), "  0\nEOF\n");
}

TEST_P(DxfFile, IndependentReaderLoadsAndAuditsIt) {
    if (!TemEzdxf()) GTEST_SKIP() << kPython << " has no ezdxf";
    bool r14 = GetParam() == DxfVersion::R14;
    std::string path = (std::filesystem::temp_directory_path() /
                        ("vendrix_" + std::to_string(::getpid()) + (r14 ? "_r14.dxf" : "_2000.dxf")))
                           .string();
    // Texts placed on their baseline, centred and right.
    CadAddText2(h, "N1 centrado", 300, 300, 0, 1, 5.0, 1.0, 0.0, 0.0);
    CadAddText2(h, "N2 \xC3\xA0 direita", 300, 320, 0, 2, 5.0, 1.0, 0.0, 0.0);
    // Through the engine calls, as the save dialog does it.
    if (r14)
        CadSetDxfVersion(6);
    else
        CadSetDwgVersion(7);
    const double before = JulianDateNow().Fractional();
    ASSERT_EQ(CadFileSaveAs(h, CadGetWindow(h), path), 1) << scope.engine().lastError;
    const double after = JulianDateNow().Fractional();
    std::vector<std::string> args = {"--version", r14 ? "AC1014" : "AC1015"};
    // Created and updated at the save, as the DWG files carry it (Julian day with its fraction).
    auto nove = [](double v) {
        char b[64];
        return std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 9).ptr);
    };
    const std::string when = nove(before - 1e-8) + "," + nove(after + 1e-8);
    for (const char* v : {"$TDCREATE=", "$TDUPDATE="}) args.insert(args.end(), {"--header-between", v + when});
    for (const char* l : {"0", "Camada Cinza", "Camada Azul Escuro", "Camada Preta", "Camada Magenta"})
        args.insert(args.end(), {"--layer", l});
    for (const char* c : {"LINE=2", "LWPOLYLINE=2", "CIRCLE=2", "ARC=1", "TEXT=4", "HATCH=1", "DIMENSION=4", "MLINE=1",
                          "INSERT=2"})
        args.insert(args.end(), {"--count", c});
    args.insert(args.end(), {"--block-count", "FVEB=2"});
    for (const char* p : {"LINE:0:start=10,20", "LINE:0:end=110,20", "LINE:1:end=200,300", "LWPOLYLINE:0:v1=300,0",
                          "CIRCLE:0:center=400,0", "INSERT:1:insert=800,0", "ARC:0:center=400,100"})
        args.insert(args.end(), {"--point", p});
    args.insert(args.end(), {"--text", "Fôrma Viga : ação", "--text", "F \xE2\x89\xA5 5 kgf/m."});
    for (const char* t : {"300", "40", "M01", "90\xC2\xB0"}) args.insert(args.end(), {"--dimension-text", t});
    args.insert(args.end(), {"--text-align", "N1 centrado=1,0", "--text-align", "N2 \xC3\xA0 direita=2,0"});
    args.insert(args.end(), {"--text-align", "F \xE2\x89\xA5 5 kgf/m.=1,2"});
    // The angular dimension in its two-line form (type 2), measuring what the program shows.
    args.insert(args.end(), {"--dimension-type", "2=1", "--dimension-type", "0=2", "--dimension-type", "1=1", "--angle", "90"});
    // Each dimension carries the text the program shows, as the DWG files do.
    for (const char* t : {"300", "40", "M01", "90\xC2\xB0"}) args.insert(args.end(), {"--dimension-value", t});
    // The current dimension style, as the header carries it for the readers that draw from it.
    for (const char* v : {"$DIMSTYLE=Elemento", "$DIMTXT=7", "$DIMASZ=2", "$DIMTSZ=2", "$DIMDEC=2", "$DIMZIN=12",
                          "$DIMRND=0", "$DIMGAP=1.75", "$DIMTXSTY=Texto", "$TEXTSTYLE=Texto"})
        args.insert(args.end(), {"--header", v});
    if (!r14) args.insert(args.end(), {"--header", "$DIMDSEP=44", "--header", "$DIMADEC=4", "--header", "$DIMAZIN=3"});
    std::string out;
    EXPECT_EQ(VerificaDxf(path, args, out), 0) << out;
    std::remove(path.c_str());
}

// A drawing made through every call the program's drawings make (mirrored and turned inserts,
// rows of inserts, exploded, trimmed, extended and joined pieces, turned dimensions, a level
// angle, every text alignment) loads and audits clean.
TEST_P(DxfFile, ProgramDrawingOfEveryCallIsReadClean) {
    if (!TemEzdxf()) GTEST_SKIP() << kPython << " has no ezdxf";
    bool r14 = GetParam() == DxfVersion::R14;
    CadHandle d = CadCreate();
    samples::BuildProgramDrawing(d, kLin);
    std::string path = (std::filesystem::temp_directory_path() /
                        ("vendrix_" + std::to_string(::getpid()) + (r14 ? "_prog_r14.dxf" : "_prog_2000.dxf")))
                           .string();
    WriteDxfFile(*scope.engine().GetDrawing(d), path, GetParam());
    std::vector<std::string> args = {"--version", r14 ? "AC1014" : "AC1015"};
    for (const char* l : {"Camada Cian", "Camada Cinza", "Camada Azul Escuro", "Camada Vermelho Bonito",
                          "Camada Verde Escuro", "Camada Verde Claro", "Camada Azul Bonito", "Camada Preta",
                          "Camada Magenta"})
        args.insert(args.end(), {"--layer", l});
    for (const char* c : {"INSERT=10", "DIMENSION=5", "TEXT=17", "MLINE=0", "HATCH=0"})
        args.insert(args.end(), {"--count", c});
    for (const char* b : {"Engaste=4", "FVEB=2", "Cotas=4", "Pilar=2", "Viga=2"})
        args.insert(args.end(), {"--block-count", b});
    args.insert(args.end(), {"--text", "Descrição Obra : Galpão São João"});
    for (const char* t : {"500", "0\xC2\xB0"}) args.insert(args.end(), {"--dimension-text", t});
    std::string out;
    EXPECT_EQ(VerificaDxf(path, args, out), 0) << out;
    std::remove(path.c_str());
}

TEST_P(DxfFile, EmptyDrawingIsReadable) {
    if (!TemEzdxf()) GTEST_SKIP() << kPython << " has no ezdxf";
    CadHandle empty = CadCreate();
    std::string path = (std::filesystem::temp_directory_path() / ("vendrix_" + std::to_string(::getpid()) + "_empty.dxf"))
                           .string();
    WriteDxfFile(*scope.engine().GetDrawing(empty), path, GetParam());
    std::string out;
    EXPECT_EQ(VerificaDxf(path, {"--layer", "0"}, out), 0) << out;
    std::remove(path.c_str());
}

// A drawing made on the user's Brazilian desktop (decimal comma) keeps its dashed line type: every
// reader draws the dashes, and the dimension texts are the program's own.
TEST_P(DxfFile, DrawingMadeUnderACommaLocaleKeepsItsDashes) {
    if (!TemEzdxf()) GTEST_SKIP() << kPython << " has no ezdxf";
    LocalidadeVirgula local;
    ASSERT_TRUE(local);
    CadHandle d = CadCreate();
    samples::BuildSample(d, kLin);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vendrix_" + std::to_string(::getpid()) + "_virgula.dxf"))
                                 .string();
    WriteDxfFile(*scope.engine().GetDrawing(d), path, GetParam());
    std::vector<std::string> args = {"--linetype", "DASHED=0.5,-0.25", "--layer", "Camada Magenta"};
    for (const char* t : {"300", "40", "90\xC2\xB0"}) args.insert(args.end(), {"--dimension-value", t});
    std::string out;
    EXPECT_EQ(VerificaDxf(path, args, out), 0) << out;
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfFile, ::testing::Values(DxfVersion::R14, DxfVersion::R2000),
                         [](const ::testing::TestParamInfo<DxfVersion>& i) {
                             return std::string(i.param == DxfVersion::R14 ? "R14" : "R2000");
                         });

} // namespace
