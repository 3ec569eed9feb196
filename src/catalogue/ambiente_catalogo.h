// What the catalogue editors ask of the windows around them: the main window's toolbars, status
// bar, caption, tools, pop-up menus and help, and the calculation screen whose lists follow the
// catalogue. Every call does nothing by default.
#pragma once

#include "input/tela_cargas.h"

#include <QRect>

#include <string>

namespace vendrix {

class AmbienteCatalogo : public AmbienteCargas {
public:
    // The main window's caption.
    virtual void DefineTitulo(const std::string& titulo) { (void)titulo; }
    // Panel 2 of the status bar: the cursor position over a drawing.
    virtual void MostraCoordenadas(const std::string& texto) { (void)texto; }
    // Panel 3 of the status bar: the record counter "Registro n/N".
    virtual void DefineContador(const std::string& texto) { (void)texto; }
    // Switches off the tools that the start mode switches off (printing, rotation, whole column).
    virtual void DesligaFerramentas() {}
    // The calculation screen when it is open, else null.
    virtual TelaCargas* TelaCalculo() { return nullptr; }
    // The rectangle of the main window's client area, in the screen's parent coordinates.
    virtual QRect AreaCliente() { return {}; }
    // A two-state tool of the main window ("ID_Rotacao", "ID_PilarInteiro").
    virtual bool Ferramenta(const std::string& id) { (void)id; return false; }
    virtual void SoltaFerramenta(const std::string& id) { (void)id; }
    // The main window's Cancelar: the pending insert or alteration is given up and the tools follow.
    virtual void CancelaEdicao() {}
    // The print tool acts on the editor's drawing, not on a table or sheet a result window left
    // flagged.
    virtual void DesenhoEmFrente() {}
};

} // namespace vendrix
