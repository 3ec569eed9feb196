// The options window "Opções de Uso": tip of the day at start, update check at start, sounds.
#pragma once

#include "base/numeros.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace vendrix {
class Sons;
}

namespace vendrix::shell {

class Configuracoes;

class Preferencias : public QDialog {
    Q_OBJECT
public:
    // `somLigado` is the sound option in force; OK changes it at once.
    Preferencias(Configuracoes& cfg, Booleano16& somLigado, Sons* sons, QWidget* pai = nullptr);

    QCheckBox* Checar(int i) const { return checar_[i]; }
    QPushButton* BotaoOk() const { return ok_; }
    QPushButton* BotaoCancelar() const { return cancelar_; }

private:
    void Ok();

    Configuracoes& cfg_;
    Booleano16& somLigado_;
    Sons* sons_;
    QCheckBox* checar_[3] = {};
    QPushButton* ok_ = nullptr;
    QPushButton* cancelar_ = nullptr;
};

} // namespace vendrix::shell
