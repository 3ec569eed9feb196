// The tip of the day: numbered tips read from DicasDoDia.txt (tips separated by lines holding only
// "*"; the text before the first separator is tip 0), browsed with wrap-around.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vendrix {
class Sons;
}

namespace vendrix::shell {

class Configuracoes;

// The number of tips offered: separator lines less two.
int SomaDicas(const QString& conteudo);
// Tip n with each line ended by "\r\n"; empty when there is no tip n or it holds only blanks.
std::optional<QString> TextoDica(const QString& conteudo, int n);
// The tip number as three digits ("007").
QString NumeroDaDica(int n);

class DicaDia : public QDialog {
    Q_OBJECT
public:
    DicaDia(Configuracoes& cfg, Sons* sons, std::function<void(int)> ajuda, const QString& arquivoDicas,
            QWidget* pai = nullptr);

    void Leitura(int n);
    void Anterior();
    void Proxima();

    int TotalDicas() const { return totalDicas_; }
    int DicaAtual() const { return dicaAtual_; }
    QString TextoMostrado() const;
    QString NumeroMostrado() const;
    QCheckBox* Checar() const { return checar_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    Configuracoes& cfg_;
    Sons* sons_;
    std::function<void(int)> ajuda_;
    QString conteudo_;
    int totalDicas_ = 0;
    int dicaAtual_ = 0;
    QLabel* numero_ = nullptr;
    QLabel* caixa_ = nullptr;
    QCheckBox* checar_ = nullptr;
    QPushButton* proxima_ = nullptr;
    QPushButton* fechar_ = nullptr;
};

} // namespace vendrix::shell
