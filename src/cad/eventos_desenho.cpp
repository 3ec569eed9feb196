#include "cad/eventos_desenho.h"

namespace vendrix {

void RoteadorEventos::Registra(CadHandle desenho, ManipuladoresDesenho manipuladores) {
    if (desenho != 0) donos_[desenho] = std::move(manipuladores);
}

void RoteadorEventos::Remove(CadHandle desenho) { donos_.erase(desenho); }

namespace {

// A handler may unload its window and so remove itself: it runs from a copy.
template <class F, class... A>
void Repassa(const std::map<CadHandle, ManipuladoresDesenho>& donos, CadHandle desenho,
             F ManipuladoresDesenho::* manipulador, A... argumentos) {
    const auto it = donos.find(desenho);
    if (it == donos.end() || !(it->second.*manipulador)) return;
    const F f = it->second.*manipulador;
    f(desenho, argumentos...);
}

} // namespace

void RoteadorEventos::AoMoverMouse(CadHandle desenho, int botao, int teclas, int x, int y, double X, double Y,
                                   double Z) const {
    Repassa(donos_, desenho, &ManipuladoresDesenho::AoMoverMouse, botao, teclas, x, y, X, Y, Z);
}

void RoteadorEventos::AoClicarDesenho(CadHandle desenho, int botao, int teclas, int x, int y, double X, double Y,
                                      double Z) const {
    Repassa(donos_, desenho, &ManipuladoresDesenho::AoClicarDesenho, botao, teclas, x, y, X, Y, Z);
}

void RoteadorEventos::AoTeclar(CadHandle desenho, int tecla, int a, int b, int c) const {
    Repassa(donos_, desenho, &ManipuladoresDesenho::AoTeclar, tecla, a, b, c);
}

void RoteadorEventos::AoMudarVista(CadHandle desenho, int codigo) const {
    Repassa(donos_, desenho, &ManipuladoresDesenho::AoMudarVista, codigo);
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
