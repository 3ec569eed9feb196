// Screenshots of the main window with the result panel, for a reader to look at: section 0 with the
// calculation screen, section 2 with the drawing window docked, and both again after the main window
// was resized. Written only when VENDRIX_CAPTURAS names a folder (run under Xvfb, xcb platform).
#include "painel_apoio.h"

#include "drawings/frame/mostra_diagrama.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace vendrix::teste {
namespace {

QString PastaCapturas() { return qEnvironmentVariable("VENDRIX_CAPTURAS"); }

void Captura(QWidget& janela, const QString& nome) {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    const QString arquivo = QDir(PastaCapturas()).filePath(nome);
    ASSERT_TRUE(janela.grab().save(arquivo)) << arquivo.toStdString();
}

TEST(Capturas, PainelNasSecoes) {
    if (PastaCapturas().isEmpty()) GTEST_SKIP() << "VENDRIX_CAPTURAS not set";
    QDir().mkpath(PastaCapturas());
    PainelTeste t;
    ControlesEscala controles;
    t.capa->Rotinas.MostraDiagrama = [&] { MostraDiagrama(t.p.ctx, controles); };
    t.p.dialogos.RespostaPadrao = RespostaSim;
    t.principal->resize(1400, 900);
    t.Abre();
    Captura(*t.principal, QStringLiteral("painel_secao0.png"));
    t.p.ctx.Desenho.MostraFletor = Verdadeiro;
    t.Clica(2);
    t.capa->MostraAmplitude(true);
    t.capa->Acopla(t.capa->JanelaDesenho());
    Captura(*t.principal, QStringLiteral("painel_secao2.png"));
    t.principal->resize(1000, 700);
    t.capa->Acopla(t.capa->JanelaDesenho());
    Captura(*t.principal, QStringLiteral("painel_secao2_menor.png"));
    t.Clica(0);
    Captura(*t.principal, QStringLiteral("painel_secao0_menor.png"));
}

} // namespace
} // namespace vendrix::teste
