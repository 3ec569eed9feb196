// The drawing window: docked in the result panel, it owns the main drawing and its engine window
// while it is loaded, and shows the frame sheet, the diagrams and the reinforcement drawings.
#pragma once

#include "cad/eventos_desenho.h"

#include <QWidget>

namespace vendrix {

struct Programa;
class Capa;

class Desenho : public QWidget {
    Q_OBJECT
public:
    Desenho(Capa& capa, QWidget* pai = nullptr);
    ~Desenho() override;

    // Creates the drawing and its engine window, empty, and raises the window's flags.
    void Form_Load();
    // Each time the window comes to the front: zoom to the extents, the print tool prints it.
    void Form_Activate();
    // Purges and deletes the drawing and clears the flags; safe to call twice.
    void Form_QueryUnload();

    // What the window does with the events of its drawing (the gauge change plugs in here).
    ManipuladoresDesenho Eventos;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Purges and deletes the drawing and clears its flags; false when nothing was loaded.
    bool Libera();
    // The window itself, its drawing's view, or the zoom buttons that act on it and the panel that
    // takes the focus when they are clicked.
    bool DaJanela(const QWidget* w) const;

    Capa& capa_;
    Programa& ctx_;
    bool carregado_ = false;
    bool naFrente_ = false; // in front since its last activation, the program's focus not gone elsewhere
};

} // namespace vendrix
