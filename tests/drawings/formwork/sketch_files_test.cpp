// The default column and V001 beam sketches drawn without a window, written as DXF 2000 and R14 and
// read back by an independent reader (ezdxf's audit, layers, blocks and entity counts), and rendered
// off screen to pictures. With VENDRIX_CAPTURAS set, the files and pictures are left in that folder.
#include "cadengine/view/offscreen.h"
#include "drawings/formwork/forma_pilar.h"
#include "drawings/formwork/forma_viga.h"
#include "sketch_fixture.h"

#include <QGuiApplication>
#include <QImage>

#include <filesystem>

namespace vendrix::teste {
namespace {

namespace fs = std::filesystem;

class QtAmbiente : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "drawings_formwork_tests";
        static char* argv[] = {nome, nullptr};
        app_ = new QGuiApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QGuiApplication* app_ = nullptr;
};

[[maybe_unused]] auto* const ambiente = ::testing::AddGlobalTestEnvironment(new QtAmbiente);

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
    } else {
        DesenharFormaViga(e.c);
    }
    const std::string capturas = PastaCapturas();
    const fs::path pasta = capturas.empty() ? e.t.pasta : fs::path(capturas);
    fs::create_directories(pasta);
    for (auto [versao, cabecalho] : {std::pair{7, "AC1015"}, std::pair{6, "AC1014"}}) {
        CadSetDxfVersion(versao);
        const std::string arquivo = (pasta / (std::string(k.nome) + "_" + cabecalho + ".dxf")).string();
        ASSERT_EQ(CadFileSaveAs(e.desenho, 0, arquivo), 1) << cadengine::CurrentEngine().lastError;
        std::vector<std::string> args = k.esperado;
        args.push_back("--version");
        args.push_back(cabecalho);
        for (const char* camada : {"Camada Preta", "Camada Magenta", "Camada Cinza", "Camada Cian"}) {
            args.push_back("--layer");
            args.push_back(camada);
        }
        std::string saida;
        EXPECT_EQ(VerificaDxf(arquivo, args, saida), 0) << saida;
    }
    const std::string png = (pasta / (std::string(k.nome) + ".png")).string();
    ASSERT_TRUE(cadengine::SaveDrawingPng(cadengine::CurrentEngine(), e.D(), png, 1200, 900));
    QImage imagem(QString::fromStdString(png));
    ASSERT_FALSE(imagem.isNull());
    // Something is drawn: the picture is not one colour.
    const QRgb fundo = imagem.pixel(0, 0);
    int desenhados = 0;
    for (int y = 0; y < imagem.height(); y += 3)
        for (int x = 0; x < imagem.width(); x += 3) desenhados += imagem.pixel(x, y) != fundo;
    EXPECT_GT(desenhados, 500);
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
              "--count", "INSERT=3", "--count", "LWPOLYLINE=14", "--count", "TEXT=14", "--text", "S07"}}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace vendrix::teste
