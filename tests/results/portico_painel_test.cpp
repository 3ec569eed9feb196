// Section 1 of the result panel with the frame sheet plugged in as the program plugs it: the frame of
// the stored calculation drawn on the drawing window after the calculation ran. With
// VENDRIX_CAPTURAS naming a folder (run under Xvfb, xcb platform) the main window is captured.
#include "painel_apoio.h"

#include "cadengine/drawing.h"
#include "results/portico_painel.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace vendrix::teste {
namespace {

TEST(PorticoPainel, SecaoUmDesenhaAFolhaDoPortico) {
    PainelTeste t;
    t.EscolheCalculo("0");
    t.p.dialogos.RespostaPadrao = RespostaSim;
    LigaPortico(*t.capa, t.p.ctx);
    t.principal->resize(1400, 900);
    t.Abre();
    t.Clica(1);
    ASSERT_NE(t.capa->JanelaDesenho(), nullptr);
    const auto& d = *t.motor.engine().GetDrawing(t.p.ctx.Desenho.DesenhoPrincipal);
    int inserts = 0, textos = 0;
    for (const auto* e : d.ModelEntities()) {
        inserts += e->Kind() == cadengine::EntityKind::Insert;
        if (const auto* g = e->As<cadengine::TextGeom>(); g && g->text.rfind("Nome do Cliente: ", 0) == 0) ++textos;
    }
    EXPECT_EQ(inserts, 4);
    EXPECT_EQ(textos, 1);
    EXPECT_EQ(t.p.ctx.Forma.TipoPecaAtual, 1);

    const QString pasta = qEnvironmentVariable("VENDRIX_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_TRUE(t.principal->grab().save(QDir(pasta).filePath("secao1_portico.png")));
}

} // namespace
} // namespace vendrix::teste
