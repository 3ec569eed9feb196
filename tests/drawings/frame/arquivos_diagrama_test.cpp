// Each diagram of a calculated shed as an ordinary drawing: saved as DXF 2000 through the engine's
// Save As and read back by an independent reader (python3-ezdxf: audit, version, layers, entity and
// block counts, texts), and rendered to PNG to be looked at.
#include "apoio_diagramas.h"

#include "cadengine/dwg/drawing_dwg.h"
#include "cadengine/view/offscreen.h"
#include "drawings/frame/mostra_diagrama.h"

#include <filesystem>
#include <fstream>
#include <map>

using namespace vendrix;
using namespace vendrix::teste;
using namespace vendrix::cadengine;

namespace {

// One parameter row: the file-name stem, the key passed to Calculado, the diagram index as Pede
// takes it, and whether the wind case is drawn.
struct CasoArquivo {
    const char* nome;
    const char* chave;
    int diagrama;
    bool vento;
};

class ArquivoDiagramaTest : public DesenhoTeste, public ::testing::WithParamInterface<CasoArquivo> {};

// The PNG is written before the ezdxf check, so the picture exists even when the reader is missing
// and the test is skipped.
TEST_P(ArquivoDiagramaTest, Dxf2000LidoEAuditadoEImagem) {
    const CasoArquivo& c = GetParam();
    auto& p = Calculado(c.chave);
    Pede(p.ctx, h, c.diagrama, c.vento);
    MostraDiagrama(p.ctx, controles);

    const std::filesystem::path pasta = DIAGRAMAS_SAIDA;
    std::filesystem::create_directories(pasta);
    const std::string png = (pasta / (std::string(c.nome) + ".png")).string();
    ASSERT_TRUE(SaveDrawingPng(scope.engine(), D(), png, 1600, 1000));

    if (!TemEzdxf()) GTEST_SKIP() << "no ezdxf";
    const std::string dxf = (pasta / (std::string(c.nome) + ".dxf")).string();
    CadSetDwgVersion(7); // the 2000 version, as the Save As dialog chooses it
    ASSERT_EQ(CadFileSaveAs(h, CadGetWindow(h), dxf), 1) << scope.engine().lastError;

    // The engine's own counts by kind become the expected counts for the reader. The names table
    // maps kinds 1 to 6 to DXF type names, and any other kind is not counted. ARC is counted but
    // never asked of the reader.
    std::map<std::string, int> contagem;
    const char* nomes[] = {"", "LINE", "LWPOLYLINE", "CIRCLE", "ARC", "TEXT", "INSERT"};
    for (const Entity* e : Entidades()) {
        const int k = static_cast<int>(e->Kind());
        if (k >= 1 && k <= 6) ++contagem[nomes[k]];
    }
    std::vector<std::string> args = {"--version", "AC1015"};
    for (const char* l : {"Camada Azul Escuro", "Camada Azul Bonito", "Camada Vermelho Bonito"})
        args.insert(args.end(), {"--layer", l});
    // Every kind in this list is passed even when its count is zero, so the reader also checks
    // that none of that type was written.
    for (const char* k : {"LINE", "LWPOLYLINE", "CIRCLE", "TEXT", "INSERT"})
        args.insert(args.end(), {"--count", std::string(k) + "=" + std::to_string(contagem[k])});
    // These block counts are the same for every parameter row, so each diagram must leave the
    // symbol blocks with these counts.
    for (const char* b : {"Engaste=11", "Ponto=2", "Rotula=1", "Apoio=13", "FVEB=3", "FVDB=3", "FVEC=3", "FVDC=3",
                          "FHD=3", "FHE=3"})
        args.insert(args.end(), {"--block-count", b});
    // Only the gravity load diagram is checked for its load text, which is built with TextoNumero
    // from the fixture's CargaNoPorticoComAC followed by the unit.
    if (c.diagrama == 4 && !c.vento)
        args.insert(args.end(), {"--text", TextoNumero(p.ctx.CalculoAtual.CargaNoPorticoComAC) + " kgf/m."});
    if (c.diagrama == 0) args.insert(args.end(), {"--text", "Kgf.m"});
    std::string out;
    EXPECT_EQ(VerificaDxf(dxf, args, out), 0) << out;
    // Requires at least one insert, which the reader's count check alone would also accept as
    // zero.
    EXPECT_GT(contagem["INSERT"], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Galpao, ArquivoDiagramaTest,
    ::testing::Values(CasoArquivo{"momento_cargas_tipo0", "0", 0, false}, CasoArquivo{"momento_vento_tipo0", "0", 0, true},
                      CasoArquivo{"cortante_cargas_tipo0", "0", 1, false}, CasoArquivo{"cortante_vento_tipo0", "0", 1, true},
                      CasoArquivo{"normal_cargas_tipo0", "0", 2, false}, CasoArquivo{"normal_vento_tipo0", "0", 2, true},
                      CasoArquivo{"deformacao_cargas_tipo0", "0", 3, false},
                      CasoArquivo{"deformacao_vento_tipo0", "0", 3, true},
                      CasoArquivo{"carregamento_cargas_tipo0", "0", 4, false},
                      CasoArquivo{"carregamento_vento_tipo0", "0", 4, true},
                      CasoArquivo{"momento_cargas_tipo2", "2", 0, false}, CasoArquivo{"momento_vento_tipo3", "3", 0, true},
                      CasoArquivo{"carregamento_vento_tipo2", "2", 4, true}),
    [](const auto& i) { return std::string(i.param.nome); });

// The moment diagram through the Save As of every file type the program offers: DWG of the four
// versions (their version mark), DXF of both versions (read and audited by the independent reader)
// and the native file (read back with every entity).
TEST_F(DesenhoTeste, DiagramaGravadoNosSeteTipos) {
    // The moment diagram of fixture "0" is drawn once and saved seven times. The DWG writer is
    // installed on this engine before the loop because four of the types are DWG.
    auto& p = Calculado("0");
    Pede(p.ctx, h, 0, false);
    MostraDiagrama(p.ctx, controles);
    dwg::InstallDwgWriter(scope.engine());
    const std::filesystem::path pasta = std::filesystem::path(DIAGRAMAS_SAIDA) / "sete_tipos";
    std::filesystem::create_directories(pasta);
    // marca is the six-character mark a DWG file must start with, or the version the reader must
    // report for a DXF; the native file has none. A version set by one row stays in effect for the
    // rows after it.
    struct Tipo {
        const char* arquivo;
        int dwg, dxf; // version set before the save, 0 none
        const char* marca;
    } tipos[] = {{"momento_r14.dwg", 6, 0, "AC1014"},  {"momento_2000.dwg", 7, 0, "AC1015"},
                 {"momento_2004.dwg", 8, 0, "AC1018"}, {"momento_2007.dwg", 9, 0, "AC1021"},
                 {"momento_r14.dxf", 0, 6, "AC1014"},  {"momento_2000.dxf", 7, 0, "AC1015"},
                 {"momento.vec", 0, 0, nullptr}};
    // The reader is looked up once. Without it, the DXF rows are still saved and must pass the
    // size check but are not read back, whereas the parameterised test skips instead.
    const bool ezdxf = TemEzdxf();
    for (const Tipo& t : tipos) {
        if (t.dwg) CadSetDwgVersion(t.dwg);
        if (t.dxf) CadSetDxfVersion(t.dxf);
        const std::string arq = (pasta / t.arquivo).string();
        ASSERT_EQ(CadFileSaveAs(h, CadGetWindow(h), arq), 1) << t.arquivo << ": " << scope.engine().lastError;
        // Every saved file must be larger than 1000 bytes, a floor that an empty or header-only
        // write does not reach.
        ASSERT_GT(std::filesystem::file_size(arq), 1000u) << t.arquivo;
        const std::string nome = t.arquivo;
        // A DWG file starts with its version mark, so the first six bytes are read and compared
        // with marca.
        if (nome.ends_with(".dwg")) {
            std::ifstream f(arq, std::ios::binary);
            std::string marca(6, '\0');
            f.read(marca.data(), 6);
            EXPECT_EQ(marca, t.marca) << t.arquivo;
        } else if (nome.ends_with(".dxf") && ezdxf) {
            std::string out;
            EXPECT_EQ(VerificaDxf(arq, {"--version", t.marca, "--text", "Kgf.m"}, out), 0) << t.arquivo << " " << out;
        } else if (nome.ends_with(".vec")) {
            // The native file is opened into a second drawing of the same engine, which must hold
            // as many model entities as the drawing that was saved.
            CadHandle outro = CadCreate();
            ASSERT_EQ(CadFileOpen(outro, 0, arq), 1) << scope.engine().lastError;
            EXPECT_EQ(scope.engine().GetDrawing(outro)->ModelEntities().size(), Entidades().size());
        }
    }
}

} // namespace
