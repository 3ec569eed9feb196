// The reinforcement drawings of a fixture calculation (design and bar layout run for real) written
// as DXF 2000 and read back by an independent reader (ezdxf's audit, bar widths, texts with "ø"),
// as DWG 2007 read back by the project's DWG reader, and rendered off screen to pictures. With
// VENDRIX_CAPTURAS set, the files are left in that folder.
#include "armadura_fixture.h"
#include "dwg_compare.h"
#include "dwg_reader.h"
#include "support/ambiente_qt.h"
#include "support/capturas.h"
#include "support/comando_externo.h"

#include "cadengine/dwg/drawing_dwg.h"
#include "cadengine/view/offscreen.h"
#include "drawings/reinforcement/contexto_armadura.h"
#include "engine/extremos_barras.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vendrix::teste {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] auto* const ambiente = RegistraAmbienteQt("drawings_reinforcement_tests");

void GravaEVe(Armadura& a, const std::string& nome, const std::vector<std::string>& esperado) {
    const fs::path pasta = PastaCapturas(a.p.pasta);
    CadSetDxfVersion(7);
    const std::string arquivo = (pasta / (nome + ".dxf")).string();
    ASSERT_EQ(CadFileSaveAs(a.desenho, 0, arquivo), 1) << cadengine::CurrentEngine().lastError;
    std::vector<std::string> args = esperado;
    args.insert(args.end(), {"--version", "AC1015", "--layer", "Camada Preta"});
    std::string saida;
    EXPECT_EQ(VerificaDxf(arquivo, args, saida), 0) << saida;
    // Bars stay constant-width polylines.
    std::string largura;
    const std::string script = "import ezdxf,sys\nd=ezdxf.readfile(sys.argv[1])\n"
                               "print(sorted({round(e.dxf.const_width,3) for e in d.modelspace().query('LWPOLYLINE')}))";
    const std::string comando = std::string(kPython) + " -c " + Aspas(script) + " " + Aspas(arquivo);
    EXPECT_EQ(ExecutaComando(comando, largura), 0) << largura;
    EXPECT_NE(largura.find("1.0"), std::string::npos) << largura;
    const std::string png = (pasta / (nome + ".png")).string();
    ASSERT_TRUE(cadengine::SaveDrawingPng(cadengine::CurrentEngine(), a.D(), png, 1600, 1000));
    QImage imagem(QString::fromStdString(png));
    ASSERT_FALSE(imagem.isNull());
    EXPECT_GT(PontosDesenhados(imagem), 500);
}

// Saved as DWG 2007 and read back: every entity as the drawing describes it, and the texts asked
// for.
void GravaDwg(Armadura& a, const std::string& nome, const std::vector<std::string>& textos) {
    namespace dwg = cadengine::dwg;
    dwg::InstallDwgWriter(cadengine::CurrentEngine());
    CadSetDwgVersion(9);
    const std::string arquivo = (PastaCapturas(a.p.pasta) / (nome + ".dwg")).string();
    ASSERT_EQ(CadFileSaveAs(a.desenho, 0, arquivo), 1) << cadengine::CurrentEngine().lastError;
    std::ifstream f(arquivo, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    const auto lido = dwg::testing::ReadDwg(bytes);
    ASSERT_TRUE(lido.ok) << lido.error;
    EXPECT_EQ(lido.version, dwg::DwgVersion::R2007);
    dwg::testing::ExpectSameEntities(dwg::DescribeDrawing(a.D()).entities, lido.drawing.entities, nome);
    std::vector<std::string> lidos;
    for (const auto& e : lido.drawing.entities)
        if (const auto* t = std::get_if<dwg::DwgText>(&e.shape)) lidos.push_back(t->text);
    for (const auto& t : textos) EXPECT_NE(std::find(lidos.begin(), lidos.end(), t), lidos.end()) << t;
}

TEST(ArquivosArmadura, ColumnOfAFixtureCalculation) {
    Armadura a;
    a.Calcula();
    ASSERT_TRUE(a.Desenha(0));
    EXPECT_FALSE(a.Barras(BarraSecundaria).empty());
    GravaEVe(a, "armadura_pilar", {"--text", "Estribo ø5mm - Medidas Internas"});
}

TEST(ArquivosArmadura, BeamV001OfAFixtureCalculation) {
    Armadura a;
    a.Calcula();
    ASSERT_TRUE(a.Desenha(1));
    GravaEVe(a, "armadura_viga_v001", {"--text", "ø 5 mm à cada 19 cm", "--text", "2ø10 c=888"});
}

TEST(ArquivosArmadura, BeamV002OfAFixtureCalculation) {
    Armadura a("0R");
    a.Calcula();
    ASSERT_TRUE(a.Desenha(1));
    GravaEVe(a, "armadura_viga_v002", {"--text", "Peso 1492 kg."});
    GravaDwg(a, "armadura_viga_v002", {"Peso 1492 kg.", "Volume 597 litros."});
}

// Without an overhang, with a run of each case on each face.
TEST(ArquivosArmadura, BeamV002WithoutOverhangWithRuns) {
    Armadura a("0R");
    a.GravaCalculo(15, 12.1);
    const double l = ComprimentoInclinadoViga(a.ctx);
    a.GravaTrechos({{PecaViga, -1, 2, 2, 0, 300}, {PecaViga, -1, 3, 3, 250, l}, {PecaViga, -1, 2, 4, 100, 400},
                    {PecaViga, 0, 2, 2, 0, 200}, {PecaViga, 0, 3, 3, 500, l}, {PecaViga, 0, 2, 4, 150, 450}});
    a.ctx.CalculoAtual.Beiral = Falso;
    ASSERT_TRUE(a.Desenha(1));
    EXPECT_EQ(a.Barras(BarraSecundaria).size(), 6u);
    GravaEVe(a, "armadura_viga_v002_trechos", {"--text", "3ø12.5 c=328"});
    GravaDwg(a, "armadura_viga_v002_trechos", {"2ø12.5 c=300"});
}

TEST(ArquivosArmadura, BeamV003OfAFixtureCalculation) {
    Armadura a("1");
    a.Calcula();
    ASSERT_TRUE(a.Desenha(1));
    EXPECT_FALSE(a.Barras(BarraSecundaria).empty());
    GravaEVe(a, "armadura_viga_v003", {"--text", "ø 5 mm à cada 19 cm", "--text", "2ø10 c=907"});
    GravaDwg(a, "armadura_viga_v003", {"2ø10 c=907", "ø 5 mm à cada 19 cm"});
}

TEST(ArquivosArmadura, BeamV003WithoutAnEave) {
    Armadura a("1");
    a.ctx.CalculoAtual.Beiral = Falso;
    a.Calcula();
    ASSERT_TRUE(a.Desenha(1));
    EXPECT_EQ(a.Barras(BarraPrincipal).size(), 4u);
    GravaEVe(a, "armadura_viga_v003_sem_beiral", {"--text", "2ø10 c=839"});
    GravaDwg(a, "armadura_viga_v003_sem_beiral", {"2ø10 c=839"});
}

} // namespace
} // namespace vendrix::teste
