// Opens the form-work editor for a piece type as the main window does: shown, active, then loaded.
#pragma once

#include "catalogue/tela_elementos.h"
#include "data/programa.h"

#include <QTest>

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

} // namespace vendrix::teste
