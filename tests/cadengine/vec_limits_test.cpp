// Drawing files that ask for values no drawing has or for unbounded work: each is refused, as a
// damaged file or as a drawing too heavy to show, or read with its work bounded; the program's own
// drawings still read.
#include "drawing_samples.h"

#include "base/erro.h"
#include "cadengine/draw_cost.h"
#include "cadengine/queries.h"
#include "cadengine/vec_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace vendrix;
using namespace vendrix::cadengine;

namespace {

// What DecodeVec gives for the drawing's own file: 0 when it reads, kTooHeavy for a drawing too
// heavy to show, else the error number.
constexpr int kTooHeavy = -1;
const std::string kMany = "Desenho pesado demais para abrir: mais de 500 mil entidades a desenhar, contando cada cópia de bloco.";
const std::string kSlow = "Desenho pesado demais para abrir: a janela de desenho levaria mais de meio segundo para mostrá-lo.";

int ErrorOf(const Drawing& d, std::string* why = nullptr) {
    const auto bytes = EncodeVec(d);
    Drawing back;
    try {
        DecodeVec(bytes, back);
    } catch (const DrawingTooHeavy& e) {
        if (why) *why = e.Descricao;
        return kTooHeavy;
    } catch (const ErroExecucao& e) {
        if (why) *why = e.Descricao;
        return e.Numero;
    }
    return 0;
}

Entity& Line(Drawing& d, double x) { return d.Add(LineGeom{{x, 0}, {x + 1, 1}}); }

InsertGeom Insert(Block* b, double scale = 1) {
    InsertGeom i;
    i.block = b;
    i.scale = scale;
    return i;
}

TEST(VecLimits, ValuesNoDrawingHasAreRefused) {
    struct Caso {
        const char* name;
        std::function<void(Drawing&)> build;
    };
    const Caso casos[] = {
        {"subnormal insert scale", [](Drawing& d) {
             Block* b = d.AddBlock("B", {0, 0});
             d.MoveIntoBlock(Line(d, 0), *b);
             d.Add(Insert(b, std::numeric_limits<double>::denorm_min()));
         }},
        {"huge insert scale", [](Drawing& d) {
             Block* b = d.AddBlock("B", {0, 0});
             d.MoveIntoBlock(Line(d, 0), *b);
             d.Add(Insert(b, 1e12));
         }},
        {"width factor 1e308", [](Drawing& d) {
             TextGeom t;
             t.text = "x";
             t.height = 1;
             t.widthFactor = 1e308;
             d.Add(t);
         }},
        {"subnormal text height", [](Drawing& d) {
             TextGeom t;
             t.text = "x";
             t.height = 1e-310;
             t.widthFactor = 1;
             d.Add(t);
         }},
        {"coordinate beyond any drawing", [](Drawing& d) { d.Add(LineGeom{{0, 0}, {1e300, 0}}); }},
        {"entity counter at its limit", [](Drawing& d) {
             Line(d, 0);
             d.SetNextId(std::numeric_limits<std::int32_t>::max());
         }},
        {"identifier at the counter's limit", [](Drawing& d) {
             d.AddWithId(LineGeom{{0, 0}, {1, 1}}, std::numeric_limits<std::int32_t>::max() - 1);
             d.SetNextId(std::numeric_limits<std::int32_t>::max());
         }},
    };
    for (const auto& c : casos) {
        Drawing d;
        c.build(d);
        std::string why;
        EXPECT_EQ(ErrorOf(d, &why), NumeroErro::ArquivoDanificado) << c.name;
        EXPECT_EQ(why.rfind("Arquivo de desenho danificado: ", 0), 0u) << c.name << ": " << why;
    }
}

TEST(VecLimits, AThousandByAThousandNestedTwiceIsBoundedAndAThousandIsRead) {
    Drawing d;
    Block* lines = d.AddBlock("L", {0, 0});
    for (int i = 0; i < 1000; ++i) d.MoveIntoBlock(Line(d, i), *lines);
    Block* rows = d.AddBlock("R", {0, 0});
    for (int i = 0; i < 1000; ++i) {
        InsertGeom ins = Insert(lines);
        ins.position = {0, 2.0 * i};
        d.MoveIntoBlock(d.Add(ins), *rows);
    }
    d.Add(Insert(rows));
    std::string why;
    EXPECT_EQ(ErrorOf(d, &why), kTooHeavy); // a million lines drawn: more than any drawing
    EXPECT_EQ(why, kMany);

    Drawing one;
    Block* b = one.AddBlock("L", {0, 0});
    for (int i = 0; i < 1000; ++i) one.MoveIntoBlock(Line(one, i), *b);
    one.Add(Insert(b));
    one.Add(Insert(b));
    ASSERT_EQ(ErrorOf(one), 0);
    Drawing back;
    DecodeVec(EncodeVec(one), back);
    const Box box = DrawingExtents(back);
    EXPECT_DOUBLE_EQ(box.maxX, 1000);
    EXPECT_DOUBLE_EQ(box.maxY, 1);
}

TEST(VecLimits, ManyPathsToOneBlockAreCheckedOnceEach) {
    // Twenty levels, each inserting the level below twice: a million paths to the bottom block,
    // forty blocks' worth of entities to look at when placing each insert.
    Drawing d;
    Block* inner = d.AddBlock("N0", {0, 0});
    d.MoveIntoBlock(Line(d, 0), *inner);
    for (int level = 1; level <= 20; ++level) {
        Block* b = d.AddBlock("N" + std::to_string(level), {0, 0});
        for (int k = 0; k < 2; ++k) EXPECT_TRUE(d.MoveIntoBlock(d.Add(Insert(inner)), *b));
        inner = b;
    }
    // A block that would contain itself is still refused.
    EXPECT_FALSE(d.MoveIntoBlock(d.Add(Insert(inner)), *d.FindBlock("N3")));
    // Read back, the file's work is refused for its million lines, not left to run.
    d.Add(Insert(inner));
    std::string why;
    EXPECT_EQ(ErrorOf(d, &why), kTooHeavy);
    EXPECT_EQ(why, kMany);
}

// Files whose first picture would take the drawing window seconds: many copies, or copies that
// each paint the whole window. The same entities laid out as drawings lay them out still read.
TEST(VecLimits, FilesTooSlowToShowAreRefusedAndTheirOrdinaryKinRead) {
    auto text = [](Drawing& d, Point at) -> Entity& {
        TextGeom t;
        t.text = "N12 c=15";
        t.height = 20;
        t.position = at;
        return d.Add(t);
    };
    auto columnsOfLines = [](Drawing& d, int columns) {
        Block* b = d.AddBlock("B", {0, 0});
        for (int i = 0; i < 4; ++i) d.MoveIntoBlock(Line(d, i), *b);
        InsertGeom ins = Insert(b);
        ins.columns = columns;
        ins.columnSpacing = 5;
        d.Add(ins);
    };
    struct Caso {
        const char* name;
        std::function<void(Drawing&)> build;
        const std::string* refused; // the message, or nullptr when the file reads
    };
    const Caso casos[] = {
        {"an insert of a hundred thousand columns of four lines", [&](Drawing& d) { columnsOfLines(d, 100000); },
         &kSlow},
        {"the same insert of two thousand columns", [&](Drawing& d) { columnsOfLines(d, 2000); }, nullptr},
        {"two thousand texts on top of each other", [&](Drawing& d) {
             for (int i = 0; i < 2000; ++i) text(d, {0, 0});
         }, &kSlow},
        {"two thousand texts in rows", [&](Drawing& d) {
             for (int i = 0; i < 2000; ++i) text(d, {200.0 * (i % 40), 40.0 * (i / 40)});
         }, nullptr},
        {"a thousand hatches on top of each other in a block", [](Drawing& d) {
             Block* b = d.AddBlock("H", {0, 0});
             HatchGeom h;
             HatchLoop loop;
             loop.vertices = {{0, 0}, {100, 0}, {100, 70}, {0, 70}};
             h.loops.push_back(loop);
             h.patternName = "ANSI31";
             d.MoveIntoBlock(d.Add(h), *b);
             InsertGeom ins = Insert(b);
             ins.rows = 1000;
             d.Add(ins);
         }, &kSlow},
        {"ten levels of ten inserts", [](Drawing& d) {
             Block* inner = d.AddBlock("N0", {0, 0});
             d.MoveIntoBlock(Line(d, 0), *inner);
             for (int level = 1; level <= 10; ++level) {
                 Block* b = d.AddBlock("N" + std::to_string(level), {0, 0});
                 for (int k = 0; k < 10; ++k) d.MoveIntoBlock(d.Add(Insert(inner)), *b);
                 inner = b;
             }
             d.Add(Insert(inner));
         }, &kMany},
    };
    for (const auto& c : casos) {
        Drawing d;
        c.build(d);
        std::string why;
        if (c.refused) {
            EXPECT_EQ(ErrorOf(d, &why), kTooHeavy) << c.name;
            EXPECT_EQ(why, *c.refused) << c.name;
        } else {
            EXPECT_EQ(ErrorOf(d, &why), 0) << c.name << ": " << why;
        }
    }
}

TEST(VecLimits, TheProgramsOwnDrawingsStillRead) {
    const std::string lin = std::string(VENDRIX_SOURCE_DIR) + "/resources/Modelos/acad.lin";
    for (auto build : {samples::BuildSample, samples::BuildProgramDrawing}) {
        EngineScope scope;
        CadHandle h = CadCreate();
        build(h, lin);
        EXPECT_EQ(ErrorOf(*scope.engine().GetDrawing(h)), 0);
    }
}

} // namespace
