// The look of the calculation screen: every label, box and button of each page fits its text and lies
// inside its frame. With VENDRIX_CAPTURAS naming a folder, each page is also saved there as a PNG
// to be looked at.
#include "tela_teste.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

// Widgets of a page that show something and are not wholly inside their parent, or whose text does
// not fit.
std::vector<std::string> Cortados(QWidget* pagina) {
    std::vector<std::string> cortados;
    for (QWidget* w : pagina->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(pagina) || !w->parentWidget()) continue;
        const QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        const QRect dentro = w->parentWidget()->rect();
        if (!dentro.contains(w->geometry())) cortados.push_back("fora: " + nome.toStdString());
        QString texto;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull()) texto = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texto = b->text();
        if (!texto.isEmpty() && w->sizeHint().width() > w->width())
            cortados.push_back("texto: " + texto.toStdString());
    }
    return cortados;
}

} // namespace

TEST(AparenciaTelaCargas, NadaCortadoEmNenhumaPagina) {
    TelaTeste t;
    auto& tela = t.Abre();
    tela.Inserindo();
    t.PreencheComoFixture("Construtora Exemplo Ltda.", "Galpão industrial - bloco B");
    const QByteArray pasta = qgetenv("VENDRIX_CAPTURAS");
    for (int pagina = 0; pagina < tela.Pasta->count(); ++pagina) {
        tela.Pasta->setCurrentIndex(pagina);
        QApplication::processEvents();
        EXPECT_EQ(Cortados(tela.Pasta->widget(pagina)), std::vector<std::string>{}) << "page " << pagina;
        if (!pasta.isEmpty())
            tela.grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/pagina%1.png").arg(pagina));
    }
    // The navigator stands right under the tab control, one quarter of its width each.
    tela.Gravando(true);
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tela.Movimento[i]->y(), tela.Pasta->geometry().bottom() + 1);
        EXPECT_EQ(tela.Movimento[i]->width(), tela.Pasta->width() / 4);
    }
    if (!pasta.isEmpty()) tela.grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/navegando.png"));
}

TEST(AparenciaTelaCargas, PainelDoVentoEEsbocosDeCadaEstrutura) {
    TelaTeste t;
    auto& tela = t.Abre();
    tela.Inserindo();
    const QByteArray pasta = qgetenv("VENDRIX_CAPTURAS");
    tela.Pasta->setCurrentIndex(2);
    for (int tipo = 0; tipo < 4; ++tipo) {
        tela.OpcaoEstrutura[tipo]->setChecked(true);
        for (bool paredes : {true, false}) {
            tela.Parede->setChecked(paredes);
            QApplication::processEvents();
            EXPECT_EQ(Cortados(tela.Pano[10]), std::vector<std::string>{}) << tipo << " " << paredes;
            if (!pasta.isEmpty())
                tela.Pano[10]->grab().save(QString::fromLocal8Bit(pasta) +
                                           QStringLiteral("/vento%1%2.png").arg(tipo).arg(paredes ? "p" : ""));
        }
        if (!pasta.isEmpty())
            tela.Pano[1]->grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/portico%1.png").arg(tipo));
    }
}
