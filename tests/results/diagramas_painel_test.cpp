// The diagram section of the result panel with the diagram routines plugged in as the program plugs
// them: the main window's diagram tools draw on the drawing window, the scale slider rescales the
// curve, the load diagram hides the scale controls. With VENDRIX_CAPTURAS naming a folder (run under
// Xvfb, xcb platform) the main window is also captured for each diagram of both load cases.
#include "painel_apoio.h"

#include "cadengine/drawing.h"
#include "engine/registros_resultado.h"
#include "results/diagramas_painel.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>

namespace vendrix::teste {
namespace {

class DiagramasPainel : public ::testing::Test {
protected:
    void SetUp() override {
        t.EscolheCalculo("0");
        t.p.dialogos.RespostaPadrao = RespostaSim;
        LigaDiagramas(*t.capa, t.p.ctx);
        t.principal->resize(1400, 900);
        t.Abre();
        ASSERT_EQ(t.p.ctx.CalculoAtual.Estrutura, 0);
        t.Clica(2); // leaves the calculation screen: the calculation runs
        ASSERT_EQ(t.p.ctx.CalculoEfetuado, Verdadeiro);
        ASSERT_NE(t.capa->JanelaDesenho(), nullptr);
    }
    void Ferramenta(const char* id, bool pressionada) {
        t.principal->DefineEstadoFerramenta(QString::fromLatin1(id), pressionada);
    }
    const cadengine::Drawing& Desenho() {
        return *t.motor.engine().GetDrawing(t.p.ctx.Desenho.DesenhoPrincipal);
    }
    // The ordinate at the left column's foot (the first line without user data of the moment diagram).
    double PrimeiraOrdenada() {
        for (const auto* e : Desenho().ModelEntities())
            if (const auto* l = e->As<cadengine::LineGeom>(); l && e->userData == 0)
                return std::hypot(l->p2.x - l->p1.x, l->p2.y - l->p1.y);
        return -1;
    }
    int Contagem(cadengine::EntityKind k) {
        int n = 0;
        for (const auto* e : Desenho().ModelEntities()) n += e->Kind() == k;
        return n;
    }
    void Captura(const QString& nome) {
        const QString pasta = qEnvironmentVariable("VENDRIX_CAPTURAS");
        if (pasta.isEmpty()) return;
        QDir().mkpath(pasta);
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        const QString arquivo = QDir(pasta).filePath(nome);
        EXPECT_TRUE(t.principal->grab().save(arquivo)) << arquivo.toStdString();
    }

    PainelTeste t;
};

TEST_F(DiagramasPainel, FerramentaDeMomentoEControleDeEscala) {
    Ferramenta("ID_EsfFletor", true);
    EXPECT_EQ(t.p.ctx.Desenho.MostraFletor, Verdadeiro);
    EXPECT_EQ(t.capa->EscalaTudo->maximum(), 100);
    EXPECT_EQ(t.capa->EscalaTudo->value(), 50);
    EXPECT_FALSE(t.capa->Veloz->isHidden());
    EXPECT_EQ(t.capa->Escalo->text().toStdString(), "0,05");
    EXPECT_GT(Contagem(cadengine::EntityKind::Polyline), 3);
    const auto regs = LeArquivo<RegistroEstacao>(t.p.ctx.PastaDados() + "gal_mom.dad");
    ASSERT_EQ(regs.size(), 39u);
    EXPECT_NEAR(PrimeiraOrdenada(), std::fabs(regs[0].ValorPilar) * 0.05, 1e-9);
    Captura(QStringLiteral("diagrama_momento_cargas.png"));

    // The slider rescales the curve: position 80 is a moment scale of 0.08.
    t.capa->EscalaTudo->setValue(80);
    EXPECT_DOUBLE_EQ(t.p.ctx.Desenho.EscalaDiagramas[EscalaFletor], 80 * 0.001);
    EXPECT_NEAR(PrimeiraOrdenada(), std::fabs(regs[0].ValorPilar) * 0.08, 1e-9);
    EXPECT_EQ(t.capa->Escalo->text().toStdString(), "0,08");
    Captura(QStringLiteral("diagrama_momento_cargas_escala80.png"));

    // Released: the drawing is emptied and the scale controls hidden.
    Ferramenta("ID_EsfFletor", false);
    EXPECT_TRUE(Desenho().ModelEntities().empty());
    EXPECT_TRUE(t.capa->Veloz->isHidden());
}

TEST_F(DiagramasPainel, CarregamentoOcultaOsControlesDeEscala) {
    Ferramenta("ID_Carregamento", true);
    EXPECT_TRUE(t.capa->Veloz->isHidden());
    EXPECT_TRUE(t.capa->EscalaTudo->isHidden());
    EXPECT_GE(Contagem(cadengine::EntityKind::Insert), 5 + 2);
    Captura(QStringLiteral("diagrama_carregamento_cargas.png"));
    Ferramenta("ID_EsfVento", true);
    EXPECT_EQ(t.p.ctx.Desenho.MostraVento, Verdadeiro);
    Captura(QStringLiteral("diagrama_carregamento_vento.png"));
}

TEST_F(DiagramasPainel, CadaDiagramaNosDoisCasos) {
    const std::pair<const char*, const char*> ferramentas[] = {{"ID_EsfNormal", "normal"},
                                                               {"ID_EsfCortante", "cortante"},
                                                               {"ID_EsfFletor", "momento"},
                                                               {"ID_EsfDeformacao", "deformacao"}};
    for (bool vento : {false, true}) {
        Ferramenta("ID_EsfVento", vento);
        for (const auto& [id, nome] : ferramentas) {
            Ferramenta(id, true);
            EXPECT_GT(Contagem(cadengine::EntityKind::Line), 4 * 39) << id;
            EXPECT_FALSE(t.capa->Veloz->isHidden()) << id;
            Captura(QStringLiteral("diagrama_%1_%2.png").arg(nome, vento ? "vento" : "cargas"));
        }
    }
    // The normal-force diagram of the shed with a tie rod writes the tie-rod force of the case.
    Ferramenta("ID_EsfNormal", true);
    bool tirante = false;
    for (const auto* e : Desenho().ModelEntities())
        if (const auto* tx = e->As<cadengine::TextGeom>())
            tirante = tirante || tx->text.find("no Tirante") != std::string::npos;
    EXPECT_TRUE(tirante);
}

} // namespace
} // namespace vendrix::teste
