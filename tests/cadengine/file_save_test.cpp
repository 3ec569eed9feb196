// Saving a drawing over an existing file through the engine calls, as the Save As does: a save that
// fails (the disk fills up, the folder cannot be written) leaves the old file byte for byte, says
// so, and leaves no new file beside it, in every format.
#include "drawing_samples.h"

#include "base/erro.h"
#include "cadengine/dwg/drawing_dwg.h"
#include "cadengine/engine.h"
#include "support/disco_cheio.h"
#include "support/sem_privilegio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    // What a failed save leaves.
    void ExpectTheOldFileKept(int result) {
        EXPECT_EQ(result, 0);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(Slurp(file), old);
        EXPECT_TRUE(Others().empty());
        const std::string& why = scope.engine().lastError;
        EXPECT_NE(why.find("Não foi possível gravar o desenho em " + file.string() + "."), std::string::npos) << why;
        EXPECT_NE(why.find("O arquivo existente não foi alterado."), std::string::npos) << why;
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
    ExpectTheOldFileKept(result);
}

TEST_P(SaveOverOldFile, AFolderThatCannotBeWrittenLeavesTheOldFile) {
    teste::SemPrivilegio asAUser;
    if (!asAUser.PermissoesValem()) GTEST_SKIP() << "root whose rights cannot be set aside ignores file permissions";
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ExpectTheOldFileKept(Save());
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveOverOldFile,
                         ::testing::Values(Format{"Vec", "vec", 0, 0}, Format{"DxfR14", "dxf", 0, 6},
                                           Format{"Dxf2000", "dxf", 7, 0}, Format{"DwgR14", "dwg", 6, 0},
                                           Format{"Dwg2000", "dwg", 7, 0}, Format{"Dwg2004", "dwg", 8, 0},
                                           Format{"Dwg2007", "dwg", 9, 0}),
                         [](const ::testing::TestParamInfo<Format>& i) { return std::string(i.param.name); });

} // namespace
