// The engine reports mouse moves, clicks, keys and view changes of every drawing to one set of
// handlers, registered once at start-up; they pass each event on to the handlers the window that
// owns the drawing registered for it (the drawing window, the form-work editor).
#pragma once

#include "cadengine/cad_api.h"

#include <map>

namespace vendrix {

struct ManipuladoresDesenho {
    cadengine::MouseHandler AoMoverMouse;
    cadengine::MouseHandler AoClicarDesenho;
    cadengine::KeyHandler AoTeclar;
    cadengine::ViewHandler AoMudarVista;
};

class RoteadorEventos {
public:
    // The handlers of the window that owns `desenho`, until it removes them or registers others.
    void Registra(CadHandle desenho, ManipuladoresDesenho manipuladores);
    void Remove(CadHandle desenho);
    bool Registrado(CadHandle desenho) const { return donos_.count(desenho) != 0; }

    // What the engine calls; an event of a drawing nobody owns goes nowhere.
    void AoMoverMouse(CadHandle desenho, int botao, int teclas, int x, int y, double X, double Y, double Z) const;
    void AoClicarDesenho(CadHandle desenho, int botao, int teclas, int x, int y, double X, double Y, double Z) const;
    void AoTeclar(CadHandle desenho, int tecla, int a, int b, int c) const;
    void AoMudarVista(CadHandle desenho, int codigo) const;

private:
    std::map<CadHandle, ManipuladoresDesenho> donos_;
};

// The program's one router, living as long as the engine it serves.
RoteadorEventos& RoteadorDoPrograma();

// Registers the four engine handlers, which pass the events on through `roteador`.
void ConfigurarEventosCad(RoteadorEventos& roteador = RoteadorDoPrograma());

} // namespace vendrix
