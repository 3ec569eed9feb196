#include "cad/eventos_desenho.h"

namespace vendrix {

void RoteadorEventos::Registra(CadHandle desenho, ManipuladoresDesenho manipuladores) {
    if (desenho != 0) donos_[desenho] = std::move(manipuladores);
}

void RoteadorEventos::Remove(CadHandle desenho) { donos_.erase(desenho); }

// A handler may unload its window and so remove itself: each runs from a copy.
void RoteadorEventos::AoMoverMouse(CadHandle desenho, int botao, int teclas, int x, int y, double X, double Y,
                                   double Z) const {
    const auto it = donos_.find(desenho);
    if (it == donos_.end() || !it->second.AoMoverMouse) return;
    const auto f = it->second.AoMoverMouse;
    f(desenho, botao, teclas, x, y, X, Y, Z);
}

void RoteadorEventos::AoClicarDesenho(CadHandle desenho, int botao, int teclas, int x, int y, double X, double Y,
                                      double Z) const {
    const auto it = donos_.find(desenho);
    if (it == donos_.end() || !it->second.AoClicarDesenho) return;
    const auto f = it->second.AoClicarDesenho;
    f(desenho, botao, teclas, x, y, X, Y, Z);
}

void RoteadorEventos::AoTeclar(CadHandle desenho, int tecla, int a, int b, int c) const {
    const auto it = donos_.find(desenho);
    if (it == donos_.end() || !it->second.AoTeclar) return;
    const auto f = it->second.AoTeclar;
    f(desenho, tecla, a, b, c);
}

void RoteadorEventos::AoMudarVista(CadHandle desenho, int codigo) const {
    const auto it = donos_.find(desenho);
    if (it == donos_.end() || !it->second.AoMudarVista) return;
    const auto f = it->second.AoMudarVista;
    f(desenho, codigo);
}

RoteadorEventos& RoteadorDoPrograma() {
    static RoteadorEventos roteador;
    return roteador;
}

void ConfigurarEventosCad(RoteadorEventos& r) {
    CadOnEventMouseMove([&r](CadHandle d, int b, int t, int x, int y, double X, double Y, double Z) {
        r.AoMoverMouse(d, b, t, x, y, X, Y, Z);
    });
    CadOnEventMouseDown([&r](CadHandle d, int b, int t, int x, int y, double X, double Y, double Z) {
        r.AoClicarDesenho(d, b, t, x, y, X, Y, Z);
    });
    CadOnEventKeyDown([&r](CadHandle d, int k, int a, int b, int c) { r.AoTeclar(d, k, a, b, c); });
    CadOnEventView([&r](CadHandle d, int codigo) { r.AoMudarVista(d, codigo); });
}

} // namespace vendrix
