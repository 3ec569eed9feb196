#include "shell/posicao_janela.h"

#include <algorithm>

namespace vendrix::shell {

PosicaoJanela PosicionaJanela(const std::optional<PosicaoJanela>& guardada, const QRect& disponivel,
                              const QMargins& moldura, const QSize& minimo) {
    const int extraL = moldura.left() + moldura.right();
    const int extraA = moldura.top() + moldura.bottom();
    if (!guardada) return {disponivel.topLeft(), QSize(disponivel.width() - extraL, disponivel.height() - extraA)};
    // The frame shrinks to the area, then slides back into it.
    const int largura = std::max(minimo.width(), std::min(guardada->Tamanho.width(), disponivel.width() - extraL));
    const int altura = std::max(minimo.height(), std::min(guardada->Tamanho.height(), disponivel.height() - extraA));
    const int larguraMoldura = largura + extraL;
    const int alturaMoldura = altura + extraA;
    const int x = std::max(disponivel.left(), std::min(guardada->Canto.x(), disponivel.right() + 1 - larguraMoldura));
    const int y = std::max(disponivel.top(), std::min(guardada->Canto.y(), disponivel.bottom() + 1 - alturaMoldura));
    return {QPoint(x, y), QSize(largura, altura)};
}

} // namespace vendrix::shell
