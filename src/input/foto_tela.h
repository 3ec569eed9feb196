// A record screen as the user sees it, taken before a command changes it, and put back exactly when
// the command is refused: every entry box (its text, its list, whether it takes typing), which widgets
// are hidden or greyed, the options ticked, the page of each tab set, the labels. Nothing is read from
// the database either way, and no handler of the screen runs while it is put back.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QLabel;
class QTabWidget;

namespace vendrix {

class CaixaEntrada;

class FotoTela {
public:
    explicit FotoTela(QWidget* tela);
    void Repoe() const;

private:
    struct Widget {
        QPointer<QWidget> w;
        bool escondido, desligado;
    };
    struct Caixa {
        QPointer<CaixaEntrada> c;
        QString texto;
        QStringList itens;
        bool permite;
    };
    struct Botao {
        QPointer<QAbstractButton> b;
        bool marcado;
    };
    struct Pasta {
        QPointer<QTabWidget> t;
        int pagina;
    };
    struct Rotulo {
        QPointer<QLabel> l;
        QString texto;
    };
    std::vector<Widget> widgets_;
    std::vector<Caixa> caixas_;
    std::vector<Botao> botoes_;
    std::vector<Pasta> pastas_;
    std::vector<Rotulo> rotulos_;
};

} // namespace vendrix
