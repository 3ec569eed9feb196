/*
 * Builds the About dialog: a product picture, the title, the version, a description and link
 * labels for the site and mail, which are hidden when their address is empty. Clicks on the links
 * go to the injected callbacks. The OK button plays sound 8 and accepts. An event filter on the
 * picture and the plain labels turns a mouse press into closing the dialog or dragging the window.
 */
#include "shell/sobre.h"

#include "shell/imagem_produto.h"
#include "shell/versao.h"

#include "base/contexto.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace vendrix::shell {

Sobre::Sobre(const QString& site, const QString& email, Sons* sons, std::function<void()> abrirSite,
             std::function<void()> enviaEmail, QWidget* pai)
    : QDialog(pai), sons_(sons), abrirSite_(std::move(abrirSite)), enviaEmail_(std::move(enviaEmail)) {
    setWindowTitle(QStringLiteral("Sobre o Vendrix"));
    setObjectName(QStringLiteral("Sobre"));
    // Made without a parent; the layout built on this dialog below reparents it.
    imagem_ = new QLabel;
    imagem_->setPixmap(ImagemProduto(QSize(360, 200)));
    imagem_->setCursor(Qt::PointingHandCursor);
    verso_ = new QLabel(QString::fromStdString(TextoVersao()));
    auto* titulo = new QLabel(QStringLiteral("Vendrix - Dimensionamento de Pórticos"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    auto* descricao = new QLabel(QStringLiteral("Cálculo e detalhamento de pórticos de concreto armado "
                                                "para galpões pré-moldados."));
    descricao->setWordWrap(true);
    auto* rotuloSite = new QLabel(QStringLiteral("Web site:"));
    auto* rotuloMala = new QLabel(QStringLiteral("E-mail:"));
    // The addresses are shown as plain text; the click is handled here, never by the label.
    auto ligacao = [](const QString& texto) {
        // The address is HTML-escaped so characters such as & or < keep the markup intact. The
        // href "#" only makes linkActivated fire, and an empty address gives an empty label.
        return texto.isEmpty() ? QString() : QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped());
    };
    webSite_ = new QLabel(ligacao(site));
    mala_ = new QLabel(ligacao(email));
    for (auto* l : {webSite_, mala_}) {
        l->setTextFormat(Qt::RichText);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    }
    connect(webSite_, &QLabel::linkActivated, this, [this] {
        if (abrirSite_) abrirSite_();
    });
    connect(mala_, &QLabel::linkActivated, this, [this] {
        if (enviaEmail_) enviaEmail_();
    });
    // Each caption is hidden together with its link whenever that address is empty.
    rotuloSite->setVisible(!site.isEmpty());
    webSite_->setVisible(!site.isEmpty());
    rotuloMala->setVisible(!email.isEmpty());
    mala_->setVisible(!email.isEmpty());
    saida_ = new QPushButton(QStringLiteral("OK"));
    saida_->setDefault(true);
    connect(saida_, &QPushButton::clicked, this, [this] {
        if (sons_) sons_->TocaSom(8);
        accept();
    });

    auto* grade = new QGridLayout;
    grade->addWidget(rotuloSite, 0, 0);
    grade->addWidget(webSite_, 0, 1);
    grade->addWidget(rotuloMala, 1, 0);
    grade->addWidget(mala_, 1, 1);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(imagem_, 0, Qt::AlignHCenter);
    tudo->addWidget(titulo);
    tudo->addWidget(verso_);
    tudo->addWidget(descricao);
    tudo->addLayout(grade);
    tudo->addWidget(saida_, 0, Qt::AlignRight);

    imagem_->installEventFilter(this);
    // The link labels are left out of this list, so a press on them reaches the link and not the
    // drag.
    arrastam_ = {verso_, titulo, descricao, rotuloSite, rotuloMala};
    for (auto* l : arrastam_) l->installEventFilter(this);
}

bool Sobre::eventFilter(QObject* alvo, QEvent* e) {
    // Only presses are taken; releases and moves pass through.
    if (e->type() != QEvent::MouseButtonPress) return QDialog::eventFilter(alvo, e);
    if (alvo == imagem_) {
        // A press on the picture accepts the dialog as OK does, but without the click sound.
        accept();
        return true;
    }
    if (arrastam_.contains(static_cast<QLabel*>(alvo))) {
        // The labels move the box as its title bar would.
        if (auto* janela = windowHandle()) janela->startSystemMove();
        return true;
    }
    return QDialog::eventFilter(alvo, e);
}

} // namespace vendrix::shell
