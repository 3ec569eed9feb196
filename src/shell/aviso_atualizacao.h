// The notice of a new version ("Verificação de Atualizações"): the description as plain text, the
// choice to update now or not, and whether the check runs at every start.
#pragma once

#include "base/numeros.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace vendrix::shell {

class Configuracoes;

class Atualiza : public QDialog {
    Q_OBJECT
public:
    // `aceita` becomes True on "Atualizar" and False on "Agora não"; closing the box otherwise
    // leaves it alone. The check box is stored as the option Atualizacao however the box closes.
    Atualiza(Configuracoes& cfg, Booleano16& aceita, const QString& descricao, std::function<void(int)> ajuda,
             QWidget* pai = nullptr);

    QPlainTextEdit* TextoA() const { return texto_; }
    QCheckBox* Checar() const { return checar_; }
    QPushButton* Comando(int i) const { return comando_[i]; }

    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    Configuracoes& cfg_;
    Booleano16& aceita_;
    std::function<void(int)> ajuda_;
    QPlainTextEdit* texto_ = nullptr;
    QCheckBox* checar_ = nullptr;
    QPushButton* comando_[2] = {};
};

} // namespace vendrix::shell

namespace vendrix {
struct ContextoBase;
}

namespace vendrix::shell {

struct EstadoShell;
struct LimitesBusca;

// Runs the check with the user's server settings and tells the user: "Houve erro na conexão" when it
// failed, the notice when the server names a newer version, and, when `informaAtual`, that the version
// in use is the latest.
void ConfereAtualizacao(ContextoBase& ctx, EstadoShell& estado, Configuracoes& cfg, QWidget* pai,
                        bool informaAtual, const LimitesBusca& limites, std::function<void(int)> ajuda);

} // namespace vendrix::shell
