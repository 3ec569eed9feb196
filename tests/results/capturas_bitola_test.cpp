// Screenshots of the gauge dialog, for a reader to look at: alone, and over the main window with the
// column's reinforcement drawing in the panel. Written only when VENDRIX_CAPTURAS names a folder (run
// under Xvfb, xcb platform).
#include "painel_apoio.h"

#include "results/armadura_painel.h"
#include "results/muda_bitola.h"

#include "data/programa.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace vendrix::teste {
namespace {

QString PastaCapturas() { return qEnvironmentVariable("VENDRIX_CAPTURAS"); }

TEST(Capturas, DialogoDeBitola) {
    if (PastaCapturas().isEmpty()) GTEST_SKIP() << "VENDRIX_CAPTURAS not set";
    QDir().mkpath(PastaCapturas());
    PainelTeste t;
    t.EscolheCalculo("0");
    LigaArmadura(*t.capa, t.p.ctx);
    t.Abre();
    t.Clica(3);
    EscolhaBitola escolha{"Bitola do ferro principal", "Ferro principal", 10, false};
    MudaBitola dialogo(escolha, BitolasFerragem(t.p.ctx), t.principal.get());
    dialogo.show();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    ASSERT_TRUE(dialogo.grab().save(QDir(PastaCapturas()).filePath(QStringLiteral("bitola_dialogo.png"))));
    // The dialog where it stands over the main window.
    QPixmap tela = t.principal->grab();
    QPainter pintor(&tela);
    pintor.drawPixmap(t.principal->mapFromGlobal(dialogo.frameGeometry().topLeft()), dialogo.grab());
    pintor.end();
    ASSERT_TRUE(tela.save(QDir(PastaCapturas()).filePath(QStringLiteral("bitola_sobre_desenho.png"))));
}

} // namespace
} // namespace vendrix::teste
