// The frame sheet of a stored and calculated V003 shed (a column and a V003 beam, no tie rod) as the
// program saves it: DWG 2004 read back by our own DWG reader, which verifies every CRC, checksum and
// object size, holding what the model holds; DXF 2000 read back and audited by the independent
// reader; and a PNG to be looked at.
#include "apoio_diagramas.h"

#include "cadengine/dwg/drawing_dwg.h"
#include "cadengine/view/offscreen.h"
#include "drawings/frame/folha_portico.h"
#include "dwg_compare.h"
#include "dwg_reader.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "support/tipos_linha_programa.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace vendrix;
using namespace vendrix::teste;
using namespace vendrix::cadengine;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST_F(DesenhoTeste, FolhaDeGalpaoV003EmDwg2004EDxf2000) {
    ProgramaFixture p("folha_v003");
    const auto cat = PreencheCatalogo(p);
    TornaCorrente(p, cat.Calculos.at("1"));
    p.dialogos.RespostaPadrao = RespostaSim;
    ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
    TiposDeLinhaDoPrograma(p.pasta);
    p.ctx.Desenho.DesenhoPrincipal = h;
    p.dialogos.Mostradas.clear();
    DesenharPortico(p.ctx);
    for (const auto& m : p.dialogos.Mostradas) ADD_FAILURE() << m.Texto;
    ASSERT_EQ(p.ctx.Forma.ModeloAtual, "V003.vec");

    const fs::path pasta = DIAGRAMAS_SAIDA;
    fs::create_directories(pasta);
    EXPECT_TRUE(SaveDrawingPng(scope.engine(), D(), (pasta / "folha_galpao_v003.png").string(), 1600, 1000));

    dwg::InstallDwgWriter(scope.engine());
    const std::string arquivoDwg = (pasta / "folha_galpao_v003_2004.dwg").string();
    CadSetDwgVersion(8);
    ASSERT_EQ(CadFileSaveAs(h, CadGetWindow(h), arquivoDwg), 1) << scope.engine().lastError;
    const dwg::testing::ReadResult lido = dwg::testing::ReadDwg(Bytes(arquivoDwg));
    ASSERT_TRUE(lido.ok) << lido.error;
    EXPECT_EQ(lido.version, dwg::DwgVersion::R2004);
    EXPECT_GE(lido.checksVerified, static_cast<int>(lido.objectTypes.size()));
    const dwg::DwgDrawing modelo = dwg::DescribeDrawing(D());
    dwg::testing::ExpectSameEntities(modelo.entities, lido.drawing.entities, "sheet");
    ASSERT_EQ(lido.drawing.blocks.size(), modelo.blocks.size());
    for (std::size_t i = 0; i < modelo.blocks.size(); ++i) {
        EXPECT_EQ(lido.drawing.blocks[i].name, modelo.blocks[i].name);
        dwg::testing::ExpectSameEntities(modelo.blocks[i].entities, lido.drawing.blocks[i].entities,
                                         "block " + modelo.blocks[i].name);
    }
    // Two columns and two beams, the title block naming the form-works, the heights and the span.
    std::multiset<std::string> blocos, textos, cotas;
    for (const auto& e : lido.drawing.entities) {
        if (const auto* i = std::get_if<dwg::DwgInsert>(&e.shape)) blocos.insert(i->block);
        if (const auto* t = std::get_if<dwg::DwgText>(&e.shape)) textos.insert(t->text);
        if (const auto* c = std::get_if<dwg::DwgDimension>(&e.shape)) cotas.insert(c->text);
    }
    EXPECT_EQ(blocos, (std::multiset<std::string>{"Pilar", "Pilar", "Viga", "Viga"}));
    EXPECT_EQ(textos.count("Fôrma Viga : " + cat.NomesFormas.at("V003")), 1u);
    EXPECT_EQ(textos.count("Fôrma Pilar: " + cat.NomesFormas.at("P001")), 1u);
    EXPECT_EQ(cotas, (std::multiset<std::string>{"600", "100", "700", "1600"}));

    if (!TemEzdxf()) GTEST_SKIP() << "no ezdxf";
    const std::string arquivoDxf = (pasta / "folha_galpao_v003_2000.dxf").string();
    CadSetDwgVersion(7);
    ASSERT_EQ(CadFileSaveAs(h, CadGetWindow(h), arquivoDxf), 1) << scope.engine().lastError;
    std::string saida;
    EXPECT_EQ(VerificaDxf(arquivoDxf,
                          {"--version", "AC1015", "--count", "INSERT=4", "--text",
                           "Fôrma Viga : " + cat.NomesFormas.at("V003")},
                          saida),
              0)
        << saida;
}

} // namespace
