// Where the main window stands: the place saved at the last exit, pulled back inside the screen's
// available area, or on the first start the whole available area.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace vendrix::shell {

struct PosicaoJanela {
    QPoint Canto;   // top-left corner of the frame (what QWidget::move takes)
    QSize Tamanho;  // size of the window inside its frame (what QWidget::resize takes)
};

// `guardada`: corner and inner size saved at the last exit, none on the first start. `moldura`: the
// window system's frame around the window (title bar, borders; empty while unknown). The frame of
// the result lies inside `disponivel` whenever the area can hold the smallest window `minimo`.
PosicaoJanela PosicionaJanela(const std::optional<PosicaoJanela>& guardada, const QRect& disponivel,
                              const QMargins& moldura, const QSize& minimo = {});

} // namespace vendrix::shell
