// Writes the model pictures of the form-work editor (P001.vec, P002.vec, V001.vec, V002.vec,
// V003.vec) into the folder given: each is the sketch the program's own driver draws from the
// model's defaults, on a scratch database, with the model's name as a title above it. The drawing
// engine is set up as the program's own, from the folder this program stands in: the sketches take
// the program's line types and name its font, not the scratch folder's.
#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "catalogue/tela_elementos.h"
#include "data/banco_dados.h"
#include "data/programa.h"
#include "dbengine/database.h"
#include "shell/cad_padrao.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace vendrix;

const struct {
    const char* Codigo;
    int Tipo;
    const char* Titulo;
} Modelos[] = {
    {"P001", 0, "P001 - Pilar"}, {"P002", 0, "P002 - Pilar de topo reto"},
    {"V001", 1, "V001 - Viga"},       {"V002", 1, "V002 - Viga"},
    {"V003", 1, "V003 - Viga"},
};

bool Gera(Programa& ctx, const std::string& pasta, const char* codigo, int tipo, const char* titulo) {
    ctx.Forma.TipoPecaAtual = static_cast<std::int16_t>(tipo);
    TelaElementos tela(ctx);
    tela.Carrega();
    auto& d = ctx.Desenho;
    ctx.Forma.ModeloAtual = std::string(codigo) + ".vec";
    tela.MudandoSecao();
    if (!tela.DesenhaModelo()) return false;
    // Without the program's line types the picture would draw its section lines unlike the sketch.
    if (!cadengine::CurrentEngine().GetDrawing(d.DesenhoPrincipal)->FindLineType("dashed")) {
        std::fprintf(stderr, "no line type \"dashed\" in %sModelos/\n", PastaDoExecutavel().c_str());
        return false;
    }
    // The title sits above the sketch, as tall as a twelfth of its smaller side.
    const double esquerda = CadGetExtentLeft(d.DesenhoPrincipal), direita = CadGetExtentRight(d.DesenhoPrincipal);
    const double topo = CadGetExtentTop(d.DesenhoPrincipal), base = CadGetExtentBottom(d.DesenhoPrincipal);
    const double altura = std::max(5.0, std::min(direita - esquerda, topo - base) / 12);
    CadAddText2(d.DesenhoPrincipal, titulo, (esquerda + direita) / 2, topo + altura, 0, 1, altura, 1, 0, 0);
    CadUpdate(d.DesenhoPrincipal);
    return CadFileSaveAs(d.DesenhoPrincipal, d.JanelaDesenho, pasta + "/" + codigo + ".vec") != 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DefineSeparadorDecimal(',');
    shell::PreparaMotorCad();
    shell::ConfiguraCadPadrao(PastaDoExecutavel());
    namespace fs = std::filesystem;
    const std::string saida = fs::absolute(argv[1]).string();
    fs::create_directories(saida);
    const fs::path rascunho = fs::temp_directory_path() / ("vendrix_modelos_" + std::to_string(::getpid()));
    fs::remove_all(rascunho);
    fs::create_directories(rascunho / "Dados");
    int falhas = 0;
    {
        Programa ctx;
        DialogosRoteirizados dialogos;
        ctx.dialogos = &dialogos;
        ctx.CaminhoPrograma = rascunho.string() + "/";
        const std::string arquivo = ctx.PastaDados() + "Dezavaza.mdb";
        if (!CriaBancoDados(ctx, arquivo)) return 1;
        ctx.BancoDados = db::Database::Open(arquivo);
        AbreTabelas(ctx);
        for (const auto& m : Modelos) {
            if (!Gera(ctx, saida, m.Codigo, m.Tipo, m.Titulo)) {
                std::fprintf(stderr, "model %s not written\n", m.Codigo);
                ++falhas;
            }
        }
        FechaBancoDados(ctx);
    }
    fs::remove_all(rascunho);
    return falhas == 0 ? 0 : 1;
}
