// The default column, V001, V002 and V003 beam sketches and the section figures drawn without a window, written as DXF 2000 and R14 and
// read back by an independent reader (ezdxf's audit, layers, blocks and entity counts), and rendered
// off screen to pictures. With VENDRIX_CAPTURAS set, the files and pictures are left in that folder.
#include "cadengine/view/offscreen.h"
#include "support/ambiente_qt.h"
#include "support/capturas.h"
#include "support/comando_externo.h"
#include "drawings/formwork/forma_pilar.h"
#include "drawings/formwork/forma_viga.h"
#include "drawings/formwork/figura_secao.h"
#include "drawings/formwork/forma_viga_v002.h"
#include "drawings/formwork/forma_viga_v003.h"
#include "sketch_fixture.h"

#include <QGuiApplication>
#include <QImage>

#include <filesystem>

namespace vendrix::teste {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] auto* const ambiente = RegistraAmbienteQt("drawings_formwork_tests");

// Writes the drawing as DXF 2000 and R14, has each read back and checked by the independent reader,
// and renders it to a picture that must show something.
void VerificaArquivos(Esboco& e, const std::string& nome, std::vector<std::string> esperado, int minimo = 500) {
    const fs::path pasta = PastaCapturas(e.t.pasta);
    for (auto [versao, cabecalho] : {std::pair{7, "AC1015"}, std::pair{6, "AC1014"}}) {
        CadSetDxfVersion(versao);
        const std::string arquivo = (pasta / (nome + "_" + cabecalho + ".dxf")).string();
        ASSERT_EQ(CadFileSaveAs(e.desenho, 0, arquivo), 1) << cadengine::CurrentEngine().lastError;
        std::vector<std::string> args = esperado;
        args.push_back("--version");
        args.push_back(cabecalho);
        std::string saida;
        EXPECT_EQ(VerificaDxf(arquivo, args, saida), 0) << saida;
    }
    const std::string png = (pasta / (nome + ".png")).string();
    ASSERT_TRUE(cadengine::SaveDrawingPng(cadengine::CurrentEngine(), e.D(), png, 1200, 900));
    QImage imagem(QString::fromStdString(png));
    ASSERT_FALSE(imagem.isNull());
    EXPECT_GT(PontosDesenhados(imagem), minimo);
}

struct Caso {
    const char* nome;
    const char* codigo;
    bool cortado;
    std::vector<std::string> esperado; // reader checks
};

void PrintTo(const Caso& k, std::ostream* os) { *os << k.nome; }

class ArquivosEsboco : public ::testing::TestWithParam<Caso> {};

TEST_P(ArquivosEsboco, DxfReadBackAndPicture) {
    const Caso& k = GetParam();
    Esboco e;
    e.Forma(k.codigo);
    if (k.codigo[0] == 'P') {
        e.c.d.PilarComCortes = ParaBooleano16(k.cortado);
        double pe = 0, emb = 0, topo = 0;
        DesenharFormaPilar(e.c, pe, emb, topo);
    } else if (std::string(k.codigo) == "V002") {
        e.t.ctx.Forma.DimensoesPeca.HReferencia = e.t.LeSecao(e.t.ctx.Forma.CodigoPecaAtual, 4).H;
        e.t.ctx.Forma.DimensoesPeca.B1Referencia = e.t.LeSecao(e.t.ctx.Forma.CodigoPecaAtual, 4).B1;
        e.t.ctx.Forma.DimensoesPeca.HFim = e.t.LeSecao(e.t.ctx.Forma.CodigoPecaAtual, 6).H;
        DesenharFormaVigaV002(e.c);
    } else if (std::string(k.codigo) == "V003") {
        DesenharFormaVigaV003(e.c);
    } else {
        DesenharFormaViga(e.c);
    }
    std::vector<std::string> esperado = k.esperado;
    for (const char* camada : {"Camada Preta", "Camada Magenta", "Camada Cinza", "Camada Cian"}) {
        esperado.push_back("--layer");
        esperado.push_back(camada);
    }
    VerificaArquivos(e, k.nome, esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Padrao, ArquivosEsboco,
    ::testing::Values(
        Caso{"pilar_cortado", "P001", true,
             {"--block-count", "Pilar=15", "--block-count", "Pilar Lateral=12", "--block-count", "Cotas Pilar=10",
              "--count", "INSERT=3", "--count", "LINE=4", "--count", "TEXT=2", "--text", "S01", "--text", "S02"}},
        Caso{"pilar_inteiro", "P001", false,
             {"--block-count", "Pilar=34", "--block-count", "Pilar Lateral=17", "--block-count", "Cotas Pilar=10",
              "--count", "INSERT=3", "--count", "LINE=4", "--count", "TEXT=2"}},
        Caso{"viga_v001", "V001", true,
             {"--block-count", "Viga=23", "--block-count", "Viga Superior=11", "--block-count", "Cotas=10",
              "--count", "INSERT=3", "--count", "LWPOLYLINE=14", "--count", "TEXT=14", "--text", "S07"}},
        Caso{"viga_v002", "V002", true,
             {"--block-count", "Viga=5", "--block-count", "Viga Superior=13", "--block-count", "Cotas=8",
              "--count", "INSERT=3", "--count", "LWPOLYLINE=12", "--count", "TEXT=12", "--text", "S06"}},
        Caso{"viga_v003", "V003", true,
             {"--block-count", "Viga=29", "--block-count", "Viga Superior=15", "--block-count", "Cotas=10",
              "--count", "INSERT=3", "--count", "LWPOLYLINE=18", "--count", "TEXT=18", "--text", "S09"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// One figure of each section type that has one, on a drawing of its own.
TEST(ArquivosFigura, DxfReadBackAndPicture) {
    struct Figura {
        int tipo;
        const char* nome;
        std::vector<std::string> esperado;
    };
    const Figura figuras[] = {
        {1, "secao_tipo1", {"--count", "LWPOLYLINE=1", "--count", "DIMENSION=2", "--layer", "Camada Preta"}},
        {2, "secao_tipo2", {"--count", "LWPOLYLINE=1", "--count", "DIMENSION=5"}},
        {3, "secao_tipo3", {"--count", "LWPOLYLINE=1", "--count", "DIMENSION=8"}}};
    for (const auto& f : figuras) {
        Esboco e;
        auto& g = e.t.ctx.Forma.GeometriaSecao;
        g = {};
        // A flange sloping 20 degrees for the double T, a T with tips at 75 degrees.
        g.H = 60, g.B1 = 40, g.B2 = 12, g.Bw = 10, g.Hi1 = 6, g.Hi2 = 18, g.Ang1 = f.tipo == 2 ? 20 : 75,
        g.Ang2 = 30, g.Ang3 = 80;
        DerivaAlturasMesa(g);
        ASSERT_TRUE(DesenhaFiguraSecao(e.c, f.tipo, false));
        VerificaArquivos(e, f.nome, f.esperado, 20); // thin lines only
    }
}

} // namespace
} // namespace vendrix::teste
