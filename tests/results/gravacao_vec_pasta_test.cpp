// A drawing saved from the window in the native format names the program's font and line types
// without the program's folder: the same drawing saved from two installations is the same file, and
// a file moved to another machine points at no folder.
#include "aplicacao_apoio.h"

#include "cad/estilos_desenho.h"
#include "cadengine/cad_api.h"
#include "cadengine/engine.h"
#include "drawings/frame/folha_portico.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "shell/cad_padrao.h"
#include "support/fixture_programa.h"
#include "support/tipos_linha_programa.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vendrix::resultados {
namespace {

// The file "Salvar como" writes for "Vecad (*.vec)", the seventh type of the dialog, with what it
// must not hold.
QByteArray GravaVec(std::int32_t desenho, const vendrix::teste::ProgramaFixture& p) {
    const QString arquivo = QString::fromStdString((p.pasta / "desenho.vec").string());
    QString erro;
    EXPECT_TRUE(shell::GravadorCad(desenho)(7, arquivo, erro)) << erro.toStdString();
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("Stylus bt.vcf"));
    EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(p.pasta.string()))) << "the program folder";
    EXPECT_FALSE(bytes.contains("Fonts/")) << "a font folder";
    return bytes;
}

// The engine as the window sets it up over the program folder of `p`.
void ComoAJanela(vendrix::teste::ProgramaFixture& p) {
    shell::PreparaMotorCad();
    shell::ConfiguraCadPadrao(p.ctx.CaminhoPrograma);
    vendrix::teste::TiposDeLinhaDoPrograma(p.pasta);
}

TEST(GravacaoVecPasta, TheSameDrawingSavedFromTwoInstallationsIsTheSameFile) {
    vendrix::teste::GaranteAplicacao();
    std::vector<QByteArray> gravados;
    for (const char* instalacao : {"vec_instalacao_um", "vec_outra_instalacao"}) {
        SCOPED_TRACE(instalacao);
        cadengine::EngineScope motor;
        vendrix::teste::ProgramaFixture p(instalacao);
        ComoAJanela(p);
        // Styled as every drawing of the program, a line and a text on each layer role.
        const std::int32_t desenho = CadCreate();
        CriarEstilosDesenho(p.ctx, desenho);
        for (std::int16_t papel = 1; papel <= 9; ++papel) {
            DefinirCamada(papel, desenho);
            CadAddLine(desenho, 0, 10.0 * papel, 0, 100, 10.0 * papel, 0);
            CadAddText(desenho, "Camada " + std::to_string(papel), 110, 10.0 * papel, 0);
        }
        gravados.push_back(GravaVec(desenho, p));
    }
    ASSERT_EQ(gravados.size(), 2u);
    EXPECT_TRUE(gravados[0] == gravados[1]);
}

// The frame sheet of a calculated shed, saved as the window saves it: no folder in the file.
TEST(GravacaoVecPasta, TheFrameSheetNamesNoFolder) {
    vendrix::teste::GaranteAplicacao();
    cadengine::EngineScope motor;
    vendrix::teste::ProgramaFixture p("vec_folha");
    ComoAJanela(p);
    const auto cat = vendrix::teste::PreencheCatalogo(p);
    vendrix::teste::TornaCorrente(p, cat.Calculos.at("0"));
    p.dialogos.RespostaPadrao = RespostaSim;
    ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
    const std::int32_t desenho = CadCreate();
    p.ctx.Desenho.DesenhoPrincipal = desenho;
    DesenharPortico(p.ctx);
    ASSERT_NE(motor.engine().GetDrawing(desenho)->FindLineType("dashed"), nullptr);
    GravaVec(desenho, p);
    p.ctx.Desenho.DesenhoPrincipal = 0;
}

} // namespace
} // namespace vendrix::resultados
