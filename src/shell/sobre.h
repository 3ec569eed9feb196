// The About box: the product picture, the version, and links to the maker's site and mail (hidden
// while those addresses are not set). The box is dragged by its labels.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace vendrix {
class Sons;
}

namespace vendrix::shell {

class Sobre : public QDialog {
    Q_OBJECT
public:
    Sobre(const QString& site, const QString& email, Sons* sons, std::function<void()> abrirSite,
          std::function<void()> enviaEmail, QWidget* pai = nullptr);

    QLabel* Verso() const { return verso_; }
    QLabel* WebSite() const { return webSite_; }
    QLabel* Mala() const { return mala_; }
    QLabel* Imagem() const { return imagem_; }
    QPushButton* Saida() const { return saida_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    Sons* sons_;
    std::function<void()> abrirSite_;
    std::function<void()> enviaEmail_;
    QLabel* imagem_ = nullptr;
    QLabel* verso_ = nullptr;
    QLabel* webSite_ = nullptr;
    QLabel* mala_ = nullptr;
    QPushButton* saida_ = nullptr;
    QList<QLabel*> arrastam_;
};

} // namespace vendrix::shell
