// The pictures of the section shapes on the dominant-section page: 1 solid rectangle, 2 double-T,
// 3 T with a web tapering downwards, with the names of the measures the page asks for.
#pragma once

#include <QPixmap>

namespace vendrix {

QPixmap FiguraTipoSecao(int tipo);

} // namespace vendrix
