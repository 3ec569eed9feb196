// What the result-table window and the report window share: while in front they raise their flag
// (MostrandoTabela or MostrandoFolha) and offer the print tool, they leave the front when the panel
// hides them to unload them, and F1 opens their help page while every other key does nothing.
#pragma once

#include "results/ligacao_saida.h"

#include "base/numeros.h"

#include <QWidget>

namespace vendrix::resultados {

class JanelaSaida : public QWidget {
public:
    ~JanelaSaida() override;

protected:
    JanelaSaida(Booleano16& mostrando, LigacaoSaida ligacao, QWidget* parent);
    // The window comes to the front or leaves it: its flag and the print tool follow.
    void EmFrente(bool emFrente);

    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

    LigacaoSaida ligacao_;

private:
    Booleano16& mostrando_;
};

} // namespace vendrix::resultados
