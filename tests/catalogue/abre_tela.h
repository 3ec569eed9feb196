// Opens the form-work editor for a piece type as the main window does: shown, active, then loaded;
// and clicks at a drawing point of one of its drawings as a user does.
#pragma once

#include "cadengine/view/cad_view.h"
#include "catalogue/tela_elementos.h"
#include "data/programa.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

#include <memory>

namespace vendrix::teste {

inline std::unique_ptr<TelaElementos> AbreTelaElementos(Programa& ctx, AmbienteCatalogo& amb, int tipo) {
    ctx.Forma.TipoPecaAtual = static_cast<std::int16_t>(tipo);
    auto tela = std::make_unique<TelaElementos>(ctx, &amb);
    tela->resize(1400, 900);
    tela->show();
    tela->activateWindow();
    (void)QTest::qWaitForWindowActive(tela.get());
    tela->Carrega();
    return tela;
}

// The window point of the drawing point (X, Y) in the engine window `vista` as it shows it now.
inline QPoint PontoNaJanela(QWidget* vista, double X, double Y) {
    QApplication::processEvents();
    const auto* view = qobject_cast<cadengine::CadView*>(vista);
    if (!view) return {};
    const cadengine::Point p = view->View().ToScreen({X, Y});
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

// A press and release of `botao` at the drawing point (X, Y), through the engine window.
inline void ClicaNoDesenho(QWidget* vista, double X, double Y, Qt::MouseButton botao = Qt::LeftButton) {
    QTest::mouseClick(vista, botao, {}, PontoNaJanela(vista, X, Y));
}

// The mouse moved to the drawing point (X, Y), delivered at once on every platform.
inline void MoveNoDesenho(QWidget* vista, double X, double Y) {
    const QPoint p = PontoNaJanela(vista, X, Y);
    QMouseEvent e(QEvent::MouseMove, p, vista->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vista, &e);
}

} // namespace vendrix::teste
