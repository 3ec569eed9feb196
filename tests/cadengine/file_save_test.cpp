// Saving a drawing over an existing file through the engine calls, as the Save As does: a save that
// fails (the disk fills up, the folder cannot be written) leaves the old file byte for byte, says
// why in the disk's words and that the old file was kept, and leaves no new file beside it, in
// every format.
#include "drawing_samples.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/substituicao_arquivo.h"
#include "cadengine/draw_cost.h"
#include "cadengine/dwg/drawing_dwg.h"
#include "cadengine/engine.h"
#include "cadengine/vec_file.h"
#include "dwg_reader.h"
#include "support/disco_cheio.h"
#include "support/falha_sistema.h"
#include "support/sem_privilegio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace vendrix;
using namespace vendrix::cadengine;
namespace fs = std::filesystem;

namespace {

const std::string kLin = std::string(VENDRIX_SOURCE_DIR) + "/resources/Modelos/acad.lin";
// Room left on the full disk: less than half of any format's file of the sample drawing.
constexpr std::size_t kDiskRoom = 1024;

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::size_t CountOf(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
    return n;
}

struct Format {
    const char* name;
    const char* extension;
    int dwgVersion; // 0: not through the DWG version
    int dxfVersion; // 0: not through the DXF version
};

class SaveOverOldFile : public ::testing::TestWithParam<Format> {
protected:
    EngineScope scope;
    CadHandle h = CadCreate();
    fs::path folder = fs::temp_directory_path() / ("vendrix_save_" + std::to_string(::getpid()));
    fs::path file = folder / (std::string("desenho.") + GetParam().extension);
    const std::string old = "the drawing saved yesterday, which no failed save may touch\n";

    void SetUp() override {
        dwg::InstallDwgWriter(scope.engine());
        samples::BuildSample(h, kLin);
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(file, std::ios::binary) << old;
        if (GetParam().dwgVersion) CadSetDwgVersion(GetParam().dwgVersion);
        if (GetParam().dxfVersion) CadSetDxfVersion(GetParam().dxfVersion);
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    std::vector<std::string> Others() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path() != file) v.push_back(e.path().filename().string());
        return v;
    }
    int Save() { return CadFileSaveAs(h, CadGetWindow(h), file.string()); }
    // What a failed save leaves, and the reason it gives: the disk's cause and what stands at the
    // path, for the caller that names the file it was saving.
    void ExpectTheOldFileKept(int result, const std::string& cause) {
        EXPECT_EQ(result, 0);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(Slurp(file), old);
        EXPECT_TRUE(Others().empty());
        EXPECT_EQ(scope.engine().lastError, cause + " O arquivo existente não foi alterado.");
    }
};

TEST_P(SaveOverOldFile, ASuccessfulSaveReplacesItWithNothingBeside) {
    ASSERT_EQ(Save(), 1) << scope.engine().lastError;
    const std::string saved = Slurp(file);
    EXPECT_GT(saved.size(), 2 * kDiskRoom);
    EXPECT_NE(saved, old);
    EXPECT_TRUE(Others().empty());
}

TEST_P(SaveOverOldFile, TheDiskFillingUpHalfWayLeavesTheOldFile) {
    int result = 0;
    {
        teste::DiscoCheio disk(kDiskRoom);
        result = Save();
    }
    ExpectTheOldFileKept(result, "O arquivo passou do tamanho que o sistema permite.");
}

TEST_P(SaveOverOldFile, AFolderThatCannotBeWrittenLeavesTheOldFile) {
    teste::SemPrivilegio asAUser;
    if (!asAUser.PermissoesValem()) GTEST_SKIP() << "root whose rights cannot be set aside ignores file permissions";
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ExpectTheOldFileKept(Save(), "Não há permissão para gravar nesta pasta.");
}

// The new drawing is in place when only the folder fails to reach the disk: the reason says so, not
// that the old file was kept.
TEST_P(SaveOverOldFile, AFolderTheDiskDoesNotConfirmSaysTheNewDrawingIsInPlace) {
    int result = 0;
    {
        teste::PastaNaoSincroniza disk(EIO);
        result = Save();
        EXPECT_EQ(disk.Recusados(), 1);
    }
    EXPECT_EQ(result, 0);
    EXPECT_NE(Slurp(file), old);
    EXPECT_TRUE(Others().empty());
    EXPECT_EQ(scope.engine().lastError, ErroDoDisco(EIO).Descricao + "\r" + TextoSubstituidoSemSincronia);
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveOverOldFile,
                         ::testing::Values(Format{"Vec", "vec", 0, 0}, Format{"DxfR14", "dxf", 0, 6},
                                           Format{"Dxf2000", "dxf", 7, 0}, Format{"DwgR14", "dwg", 6, 0},
                                           Format{"Dwg2000", "dwg", 7, 0}, Format{"Dwg2004", "dwg", 8, 0},
                                           Format{"Dwg2007", "dwg", 9, 0}),
                         [](const ::testing::TestParamInfo<Format>& i) { return std::string(i.param.name); });

const std::string kSlow = "a janela de desenho levaria mais de meio segundo para mostrá-lo";
const std::string kMany = "mais de 500 mil entidades a desenhar, contando cada cópia de bloco";

std::function<void(Drawing&)> Lines(int n) {
    return [n](Drawing& d) {
        for (int i = 0; i < n; ++i) d.Add(LineGeom{{2.0 * i, 0}, {2.0 * i + 1, 1}});
    };
}

struct HeavyCase {
    const char* name;
    std::function<void(Drawing&)> build;
    const char* dxfType;     // the model space's entities: their DXF type ...
    std::size_t modelCount;  // ... and number
    const std::string* why;  // why the native reader refuses it, nullptr when it reads it
    double estimateFrom, estimateTo; // where the first picture's estimate lies (in the limit's units)
};

const HeavyCase kHeavyCases[] = {
    {"300 000 lines side by side", Lines(300000), "LINE", 300000, &kSlow, 2, 1e9},
    {"120 000 lines, just under the limit", Lines(120000), "LINE", 120000, nullptr, 0.9, 1},
    {"130 000 lines, just past it", Lines(130000), "LINE", 130000, &kSlow, 1, 1.1},
    {"two thousand texts on top of each other", [](Drawing& d) {
         for (int i = 0; i < 2000; ++i) {
             TextGeom t;
             t.text = "N12 c=15";
             t.height = 20;
             d.Add(t);
         }
     }, "TEXT", 2000, &kSlow, 1, 1e9},
    {"an insert of two hundred thousand columns of four lines", [](Drawing& d) {
         Block* b = d.AddBlock("B", {0, 0});
         for (int i = 0; i < 4; ++i) d.MoveIntoBlock(d.Add(LineGeom{{1.0 * i, 0}, {i + 1.0, 1}}), *b);
         InsertGeom ins;
         ins.block = b;
         ins.columns = 200000;
         ins.columnSpacing = 5;
         d.Add(ins);
     }, "INSERT", 1, &kMany, 0, 1e12},
};

// The native file of a drawing too heavy to open is refused before anything is written, saying
// why, with the old file kept; the same drawing's file made anyway is refused as too heavy.
void ExpectNativeRefusedBeforehand(EngineScope& scope, const Drawing& d, int saved, const fs::path& file,
                                   const std::string& old, const std::string& why) {
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(scope.engine().lastError, "Desenho pesado demais para gravar em " + file.string() + ": " + why +
                                            "; o programa não conseguiria abri-lo. O arquivo existente "
                                            "não foi alterado.");
    EXPECT_EQ(Slurp(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    // The same drawing's file, made without the save, is refused by the same check.
    const auto bytes = EncodeVec(d);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const CadHandle back = CadCreate();
    EXPECT_EQ(CadFileOpen(back, CadGetWindow(back), file.string()), 0);
    EXPECT_EQ(scope.engine().lastError, "Desenho pesado demais para abrir: " + why + ".");
    CadDelete(back);
}

// The saved file holds the whole model space: read back by our readers, or counted in the DXF.
void ExpectReadsBackWhole(EngineScope& scope, const fs::path& file, const std::string& old, const HeavyCase& c,
                          const Format& f) {
    const std::string bytes = Slurp(file);
    ASSERT_NE(bytes, old);
    if (std::string(f.extension) == "vec") {
        const CadHandle back = CadCreate();
        ASSERT_EQ(CadFileOpen(back, CadGetWindow(back), file.string()), 1) << scope.engine().lastError;
        EXPECT_EQ(scope.engine().GetDrawing(back)->ModelEntities().size(), c.modelCount);
        CadDelete(back);
    } else if (std::string(f.extension) == "dwg") {
        const dwg::testing::ReadResult read =
            dwg::testing::ReadDwg(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.drawing.entities.size(), c.modelCount);
    } else {
        // No reader of ours takes DXF: the file holds the whole model space.
        EXPECT_EQ(CountOf(bytes, std::string("  0\n") + c.dxfType + "\n"), c.modelCount);
    }
}

// Drawings the drawing window could not show in time, and their kin just under the limit, in
// every format: saved so that they read back whole, or, where our own reader would refuse the
// file, refused before anything is written, saying why, with the old file kept; the native file
// made anyway is refused as too heavy, never as damaged.
TEST(HeavyDrawingSave, SavedWhereItReadsBackOrRefusedBeforehand) {
    const Format formats[] = {{"Vec", "vec", 0, 0}, {"Dxf2000", "dxf", 7, 0}, {"Dwg2000", "dwg", 7, 0}};
    const fs::path folder = fs::temp_directory_path() / ("vendrix_heavy_" + std::to_string(::getpid()));
    const std::string old = "the drawing saved yesterday\n";
    for (const HeavyCase& c : kHeavyCases) {
        EngineScope scope;
        dwg::InstallDwgWriter(scope.engine());
        const CadHandle h = CadCreate();
        Drawing& d = *scope.engine().GetDrawing(h);
        c.build(d);
        // The cases lie where they say, by the reader's own measure.
        const double estimate = FirstPictureMicroseconds(d) / kMaxFirstPictureMicroseconds;
        EXPECT_GE(estimate, c.estimateFrom) << c.name;
        EXPECT_LE(estimate, c.estimateTo) << c.name;
        const char* why = WhyTooHeavyToShow(d);
        ASSERT_EQ(why == nullptr, c.why == nullptr) << c.name;
        for (const Format& f : formats) {
            SCOPED_TRACE(std::string(c.name) + " as " + f.name);
            fs::remove_all(folder);
            fs::create_directories(folder);
            const fs::path file = folder / (std::string("desenho.") + f.extension);
            std::ofstream(file, std::ios::binary) << old;
            if (f.dwgVersion) CadSetDwgVersion(f.dwgVersion);
            const int saved = CadFileSaveAs(h, CadGetWindow(h), file.string());
            if (std::string(f.extension) == "vec" && c.why) {
                ExpectNativeRefusedBeforehand(scope, d, saved, file, old, *c.why);
                continue;
            }
            ASSERT_EQ(saved, 1) << scope.engine().lastError;
            ExpectReadsBackWhole(scope, file, old, c, f);
            if (HasFatalFailure()) return;
        }
    }
    fs::remove_all(folder);
}

// The window measures texts with its fonts; a drawing that shows in time with them is saved and must
// open again, though the plain estimate of text widths would find it too heavy.
TEST(HeavyDrawingSave, OpenedWithTheTextWidthsItWasSavedWith) {
    struct Narrow : TextMetrics {
        double Width(const std::string& utf8, double height, double widthFactor, const TextStyle* style) const override {
            return TextMetrics::Width(utf8, height, widthFactor, style) / 10;
        }
    };
    EngineScope scope;
    const auto narrow = std::make_shared<Narrow>();
    scope.engine().textMetrics = narrow;
    const CadHandle h = CadCreate();
    Drawing& d = *scope.engine().GetDrawing(h);
    d.Add(LineGeom{{0, 0}, {1000, 0}});
    for (int i = 0; i < 20000; ++i) {
        TextGeom t;
        t.text = "N12 c=15";
        t.height = 20;
        t.position = {static_cast<double>(i % 800), 0};
        d.Add(t);
    }
    ASSERT_EQ(WhyTooHeavyToShow(d), nullptr);
    d.SetMetrics(std::make_shared<TextMetrics>());
    ASSERT_NE(WhyTooHeavyToShow(d), nullptr); // the case is one where the widths decide
    d.SetMetrics(narrow);

    const fs::path file = fs::temp_directory_path() / ("vendrix_texts_" + std::to_string(::getpid()) + ".vec");
    ASSERT_EQ(CadFileSaveAs(h, CadGetWindow(h), file.string()), 1) << scope.engine().lastError;
    const CadHandle back = CadCreate();
    EXPECT_EQ(CadFileOpen(back, CadGetWindow(back), file.string()), 1) << scope.engine().lastError;
    EXPECT_EQ(scope.engine().GetDrawing(back)->ModelEntities().size(), 20001u);
    fs::remove(file);
}

} // namespace
