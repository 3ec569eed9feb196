// The product picture of the splash and the About box, drawn by the program (a portal frame under
// the program's name), so no image file has to ship.
#pragma once

#include <QPixmap>
#include <QSize>

namespace vendrix::shell {

QPixmap ImagemProduto(const QSize& tamanho);

} // namespace vendrix::shell
