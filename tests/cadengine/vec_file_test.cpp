// The native drawing file: exact round trip, and clear errors for foreign, cut or damaged files.
#include "drawing_samples.h"

#include "base/erro.h"
#include "cadengine/dimension.h"
#include "cadengine/queries.h"
#include "cadengine/vec_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <random>

using namespace vendrix;
using namespace vendrix::cadengine;

namespace {

// The line-type file the sample builders load, from the source tree.
const std::string kLin = std::string(VENDRIX_SOURCE_DIR) + "/resources/Modelos/acad.lin";

// Each test gets its own engine scope and a drawing filled by BuildSample; scope is declared
// before h, so the engine exists when CadCreate runs in h's initializer.
class VecFile : public ::testing::Test {
protected:
    EngineScope scope;
    CadHandle h = CadCreate();
    // Looks the drawing up through the handle on every call rather than keeping a reference.
    Drawing& D() { return *scope.engine().GetDrawing(h); }
    void SetUp() override { samples::BuildSample(h, kLin); }
    std::string TempPath(const std::string& name) {
        // The process id in the name keeps runs of the tests going at the same time from sharing a
        // file.
        return (std::filesystem::temp_directory_path() / ("vendrix_" + std::to_string(::getpid()) + "_" + name)).string();
    }
};

TEST_F(VecFile, RoundTripIsExact) {
    std::vector<std::uint8_t> bytes = EncodeVec(D());
    Drawing back;
    DecodeVec(bytes, back);
    // Equal bytes on re-encoding show that nothing written was lost or changed; the field checks
    // below point at which entity differs when they fail.
    EXPECT_EQ(EncodeVec(back), bytes);

    const Drawing& a = D();
    ASSERT_EQ(back.EntityCount(), a.EntityCount());
    std::vector<Entity*> ea = a.ModelEntities(), eb = back.ModelEntities();
    // The count ASSERT above guards the indexing of eb.
    for (std::size_t i = 0; i < ea.size(); ++i) {
        EXPECT_EQ(ea[i]->id, eb[i]->id);
        EXPECT_EQ(ea[i]->Kind(), eb[i]->Kind());
        EXPECT_EQ(ea[i]->layer->name, eb[i]->layer->name);
        EXPECT_EQ(ea[i]->userData, eb[i]->userData);
        EXPECT_EQ(ea[i]->color, eb[i]->color);
        EXPECT_EQ(ea[i]->locked, eb[i]->locked);
    }
    EXPECT_TRUE(back.FindLayer("Camada Azul Escuro")->locked);
    EXPECT_DOUBLE_EQ(back.FindLineType("dashed")->scale, 10.0);
    EXPECT_EQ(back.FindBlock("FVEB")->entities.size(), 2u);
    EXPECT_EQ(back.FindBlock("FVEB")->entities[0]->color, 184);
    EXPECT_EQ(back.current.layer->name, "Camada Magenta");
    EXPECT_EQ(back.current.mlineStyle->name, "Elemento");
    EXPECT_EQ(back.FindDimStyle("Elemento")->textStyleId, back.FindTextStyle("Texto")->id);
    // Texts keep their UTF-8; fixed dimension texts stay fixed.
    bool sawAccent = false, sawFixed = false;
    for (Entity* e : eb) {
        if (auto* t = e->As<TextGeom>()) sawAccent |= t->text == "Fôrma Viga : ação";
        if (auto* dm = e->As<DimensionGeom>()) sawFixed |= DimensionText(*dm) == "M01";
    }
    EXPECT_TRUE(sawAccent);
    EXPECT_TRUE(sawFixed);
    // New entities continue the numbering; new blocks and styles get fresh identifiers.
    EXPECT_EQ(back.Add(LineGeom{}).id, a.NextId());
    EXPECT_GT(back.AddBlock("Novo", {})->id, back.FindBlock("FVEB")->id);
}

TEST_F(VecFile, ProgramDrawingRoundTripsExactly) {
    // A second drawing in the same engine, built as the program builds its own drawings.
    CadHandle p = CadCreate();
    samples::BuildProgramDrawing(p, kLin);
    const Drawing& a = *scope.engine().GetDrawing(p);
    std::vector<std::uint8_t> bytes = EncodeVec(a);
    Drawing back;
    DecodeVec(bytes, back);
    EXPECT_EQ(EncodeVec(back), bytes);
    EXPECT_EQ(back.EntityCount(), a.EntityCount());
    Box ea = DrawingExtents(a), eb = DrawingExtents(back);
    EXPECT_DOUBLE_EQ(ea.minX, eb.minX);
    EXPECT_DOUBLE_EQ(ea.maxY, eb.maxY);
}

TEST_F(VecFile, SaveAndOpenThroughTheEngineCalls) {
    std::string path = TempPath("desenho.vec");
    ASSERT_EQ(CadFileSaveAs(h, CadGetWindow(h), path), 1);
    CadHandle other = CadCreate();
    CadHandle stale = CadAddLine(other, 0, 0, 0, 1, 1, 0);
    // The drawing that held a line is replaced by the file's contents, and the call returns 1 on
    // success.
    ASSERT_EQ(CadFileOpen(other, 0, path), 1);
    EXPECT_EQ(CadEntityGetType(stale), 0); // the old contents are gone
    EXPECT_EQ(scope.engine().GetDrawing(other)->EntityCount(), D().EntityCount());
    // The buffer starts as 255 spaces; after the call it must hold only the file name, without its
    // folder.
    std::string name(255, ' ');
    CadGetShortFileName(other, name);
    EXPECT_EQ(name, "vendrix_" + std::to_string(::getpid()) + "_desenho.vec");
    CadHandle first = CadGetFirstEntity(other);
    EXPECT_EQ(CadEntityGetUserData(first), 3);
    std::remove(path.c_str());
}

TEST_F(VecFile, OpeningAForeignOrMissingFileLeavesTheDrawingAndSaysWhy) {
    std::string path = TempPath("estranho.vec");
    {
        std::ofstream f(path);
        // Text that is not in the native format.
        f << "0\nSECTION\n2\nHEADER\n";
    }
    std::size_t before = D().EntityCount();
    EXPECT_EQ(CadFileOpen(h, 0, path), 0);
    // A failed open leaves the drawing as it was.
    EXPECT_EQ(D().EntityCount(), before);
    EXPECT_NE(scope.engine().lastError.find("não é um desenho"), std::string::npos);
    std::remove(path.c_str());
    // The same path, now deleted, fails as missing with a different message.
    EXPECT_EQ(CadFileOpen(h, 0, path), 0);
    EXPECT_NE(scope.engine().lastError.find("não encontrado"), std::string::npos);
    EXPECT_EQ(CadFileSaveAs(h, 0, "/nonexistent-folder/x.vec"), 0);
    EXPECT_FALSE(scope.engine().lastError.empty());
}

// The error number of reading `bytes`, kTooHeavy for a sound drawing too heavy to show, 0 when read.
constexpr int kTooHeavy = -1;

// The too-heavy handler is listed first, so that case maps to kTooHeavy; any other error gives its
// number, and each must carry a description.
int ErrorOf(const std::vector<std::uint8_t>& bytes) {
    Drawing d;
    try {
        DecodeVec(bytes, d);
    } catch (const DrawingTooHeavy& e) {
        EXPECT_FALSE(e.Descricao.empty());
        return kTooHeavy;
    } catch (const ErroExecucao& e) {
        EXPECT_FALSE(e.Descricao.empty());
        return e.Numero;
    }
    return 0;
}

// Rewrites the header's checksum so that damage inside the body reaches the parser.
void Reseal(std::vector<std::uint8_t>& b) {
    // The header is 22 bytes: bytes 10 to 17 hold the body length and bytes 18 to 21 hold the
    // body's checksum, both written in the machine's byte order.
    std::uint64_t len = b.size() - 22;
    std::memcpy(b.data() + 10, &len, 8);
    std::uint32_t crc = VecChecksum(b.data() + 22, b.size() - 22);
    std::memcpy(b.data() + 18, &crc, 4);
}

TEST_F(VecFile, EveryCutShortFileIsReportedDamaged) {
    std::vector<std::uint8_t> bytes = EncodeVec(D());
    // Every prefix from empty up to one byte short is tried; prefixes shorter than the 22-byte
    // header cannot be resealed.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_EQ(ErrorOf(cut), NumeroErro::ArquivoDanificado) << "cut at " << n;
        if (n >= 22) {
            Reseal(cut); // a cut the checksum does not catch must still be caught
            ASSERT_EQ(ErrorOf(cut), NumeroErro::ArquivoDanificado) << "resealed cut at " << n;
        }
    }
}

TEST_F(VecFile, CorruptedBytesNeverCrashTheReader) {
    std::vector<std::uint8_t> bytes = EncodeVec(D());
    // A fixed seed makes the same flips on every run, and positions start at 22, so only the body
    // is damaged.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<std::size_t> pos(22, bytes.size() - 1);
    std::uniform_int_distribution<int> val(0, 255);
    int rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> b = bytes;
        // Rounds cycle through one to four flips.
        int flips = 1 + round % 4;
        // 1 + val % 255 lies in 1 to 255, never 0, so the XOR always changes the byte it hits.
        for (int k = 0; k < flips; ++k) b[pos(rng)] ^= static_cast<std::uint8_t>(1 + val(rng) % 255);
        EXPECT_EQ(ErrorOf(b), NumeroErro::ArquivoDanificado); // the checksum catches it
        Reseal(b);
        int err = ErrorOf(b);
        // A resealed flip may make a sound drawing of many copies: refused as too heavy, not damaged.
        EXPECT_TRUE(err == 0 || err == NumeroErro::ArquivoDanificado || err == kTooHeavy) << err;
        rejected += err != 0;
    }
    // At least one resealed file must be refused, which shows the reader checks more than the
    // checksum.
    EXPECT_GT(rejected, 0);
}

TEST_F(VecFile, ANewerVersionIsRefusedByName) {
    std::vector<std::uint8_t> bytes = EncodeVec(D());
    // Byte 8 is the version; one above what this code writes must be refused with a message saying
    // the file is newer.
    bytes[8] = static_cast<std::uint8_t>(kVecVersion + 1);
    Drawing d;
    try {
        DecodeVec(bytes, d);
        FAIL() << "accepted a newer version";
    } catch (const ErroExecucao& e) {
        EXPECT_NE(e.Descricao.find("mais nova"), std::string::npos);
    }
}

TEST(VecFileVersions, TurnedDimensionsKeepTheirAxisAndVersionOneFilesStillRead) {
    Drawing d;
    DimensionGeom g;
    g.kind = DimKind::Vertical;
    g.points = {Point{0, 0}, Point{30, 40}, Point{-20, 0}, Point{}, Point{}};
    Entity& dim = d.Add(g);
    // The whole vertical dimension is turned by 0.25 radians, which must also turn its measuring
    // axis.
    TransformGeometry(dim.geom, Transform::Rotation({}, 0.25));
    std::vector<std::uint8_t> bytes = EncodeVec(d);
    Drawing back;
    DecodeVec(bytes, back);
    const DimensionGeom* b = back.First()->As<DimensionGeom>();
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->axisAngle, 0.25);
    // Measured along the turned axis, the span between (0, 0) and (30, 40) is still their vertical
    // distance, 40.
    EXPECT_NEAR(DimensionMeasurement(*b), 40, 1e-9);
    // The same drawing as version 1 wrote it: no axis after the dimension, which was the last
    // entity (the current settings, 36 bytes, follow it).
    std::vector<std::uint8_t> v1 = bytes;
    // Drops the 8 bytes of the axis angle that sit just before the 36 trailing bytes.
    v1.erase(v1.end() - 36 - 8, v1.end() - 36);
    // Bytes 8 and 9 together give the version, here set to 1.
    v1[8] = 1;
    v1[9] = 0;
    Reseal(v1);
    Drawing old;
    DecodeVec(v1, old);
    const DimensionGeom* o = old.First()->As<DimensionGeom>();
    ASSERT_NE(o, nullptr);
    // A version 1 file has no axis, so it reads as 0 and the points come back unchanged.
    EXPECT_EQ(o->axisAngle, 0);
    EXPECT_EQ(o->points[1].y, b->points[1].y);
}

} // namespace
