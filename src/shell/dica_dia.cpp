/*
 * Shows one tip at a time from a text file in which lines holding only "*" separate the tips. It
 * numbers each tip, steps forward and back with wrap-around, and keeps in the settings the tip
 * shown and whether tips show at start. The constructor reads the file and the saved number, and
 * done writes both back.
 */
#include "shell/dica_dia.h"

#include "shell/configuracoes.h"
#include "shell/servicos.h"
#include "shell/texto.h"

#include "base/contexto.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vendrix::shell {

namespace {

// Only spaces, CR and LF count as blank; a tab makes a tip non-blank.
bool SoBrancos(const QString& t) {
    for (QChar c : t)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) return false;
    return true;
}

} // namespace

// Counts separator lines and subtracts two. For lines "A,*,B,*,C,*,D,*,E,*" there are five
// separators, so three tips are offered (1 to 3).
int SomaDicas(const QString& conteudo) {
    int total = -2;
    for (const QString& l : LinhasTexto(conteudo))
        if (l == QLatin1String("*")) ++total;
    return total;
}

// Lines are joined with "\r\n" until a separator closes a block, which is block c. With "A,*,B,*",
// block 0 is "A" and block 1 is "B". A blank block, an n past the end, or text after the last
// separator gives nullopt.
std::optional<QString> TextoDica(const QString& conteudo, int n) {
    int c = -1;
    QString t;
    for (const QString& l : LinhasTexto(conteudo)) {
        if (l != QLatin1String("*")) {
            t += l + QLatin1String("\r\n");
            continue;
        }
        ++c;
        if (c == n && !SoBrancos(t)) return t;
        t.clear();
    }
    return std::nullopt;
}

// Pads to three digits: 7 gives "007". A number above 999 keeps only its last three digits, so
// 1234 gives "234".
QString NumeroDaDica(int n) { return (QStringLiteral("000") + QString::number(n)).right(3); }

DicaDia::DicaDia(Configuracoes& cfg, Sons* sons, std::function<void(int)> ajuda, const QString& arquivoDicas,
                 QWidget* pai)
    : QDialog(pai), cfg_(cfg), sons_(sons), ajuda_(std::move(ajuda)) {
    setWindowTitle(QStringLiteral("Dica do Dia"));
    setObjectName(QStringLiteral("DicaDia"));
    auto* coisa = new QLabel(QStringLiteral("Você sabia?"));
    QFont f = coisa->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    coisa->setFont(f);
    numero_ = new QLabel;
    caixa_ = new QLabel(QStringLiteral("Conselhos do dia"));
    caixa_->setWordWrap(true);
    caixa_->setTextFormat(Qt::PlainText);
    caixa_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caixa_->setMinimumSize(380, 140);
    caixa_->setFrameShape(QFrame::StyledPanel);
    caixa_->setMargin(8);
    checar_ = new QCheckBox(QStringLiteral("Mostrar dicas ao iniciar"));
    auto* anterior = new QPushButton(QStringLiteral("< &Anterior"));
    proxima_ = new QPushButton(QStringLiteral("&Próxima >"));
    fechar_ = new QPushButton(QStringLiteral("Fechar"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(coisa);
    topo->addStretch();
    topo->addWidget(numero_);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(checar_);
    botoes->addStretch();
    botoes->addWidget(anterior);
    botoes->addWidget(proxima_);
    botoes->addWidget(fechar_);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(caixa_, 1);
    tudo->addLayout(botoes);

    connect(anterior, &QPushButton::clicked, this, &DicaDia::Anterior);
    connect(proxima_, &QPushButton::clicked, this, &DicaDia::Proxima);
    connect(fechar_, &QPushButton::clicked, this, [this] {
        if (sons_) sons_->TocaSom(8);
        close();
    });
    // The choice is stored as soon as it is clicked; done stores it again from the box's state.
    connect(checar_, &QCheckBox::clicked, this,
            [this](bool v) { cfg_.GravaBooleano(Grupo::Usuario, Chave::DicaSetada, v); });

    // The file is only read: a missing file offers no tips.
    QFile arquivo(arquivoDicas);
    if (arquivo.open(QIODevice::ReadOnly)) conteudo_ = QString::fromUtf8(arquivo.readAll());

    checar_->setChecked(cfg_.LeBooleano(Grupo::Usuario, Chave::DicaSetada, false));
    totalDicas_ = SomaDicas(conteudo_);
    // An empty saved number is first written as 0, so the key then exists for LeInteiro.
    if (cfg_.LeTexto(Grupo::Usuario, Chave::NumeroDica).isEmpty())
        cfg_.GravaInteiro(Grupo::Usuario, Chave::NumeroDica, 0);
    dicaAtual_ = cfg_.LeInteiro(Grupo::Usuario, Chave::NumeroDica, 0);
    // A saved number beyond the tip count falls back to 1; a saved 0 stays 0 and shows block 0,
    // the text before the first separator.
    if (dicaAtual_ > totalDicas_) dicaAtual_ = 1;
    Leitura(dicaAtual_);
}

void DicaDia::Leitura(int n) {
    numero_->setText(NumeroDaDica(n));
    // When there is no text for n, the number changes but the box keeps the text it had (at first
    // "Conselhos do dia").
    if (auto t = TextoDica(conteudo_, n)) {
        QString s = *t;
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        caixa_->setText(s.trimmed());
    }
}

void DicaDia::Anterior() {
    if (sons_) sons_->TocaSom(8);
    // From tip 1 or 0 it wraps to the last tip.
    dicaAtual_ = dicaAtual_ >= 2 ? dicaAtual_ - 1 : totalDicas_;
    Leitura(dicaAtual_);
}

void DicaDia::Proxima() {
    if (sons_) sons_->TocaSom(8);
    // From the last tip (or beyond it) it wraps to 1.
    dicaAtual_ = dicaAtual_ < totalDicas_ ? dicaAtual_ + 1 : 1;
    Leitura(dicaAtual_);
}

QString DicaDia::TextoMostrado() const { return caixa_->text(); }
QString DicaDia::NumeroMostrado() const { return numero_->text(); }

// Saves the check box and the tip shown when the dialog finishes through done, so the next opening
// resumes at that tip.
void DicaDia::done(int r) {
    cfg_.GravaBooleano(Grupo::Usuario, Chave::DicaSetada, checar_->isChecked());
    cfg_.GravaInteiro(Grupo::Usuario, Chave::NumeroDica, dicaAtual_);
    QDialog::done(r);
}

void DicaDia::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        // F1 asks for the AjudaDicas help topic when a help handler was given; the key goes no
        // further either way.
        if (ajuda_) ajuda_(AjudaDicas);
        return;
    }
    // Escape does not close the window.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

void DicaDia::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Each time the dialog is shown, focus moves to Próxima, so Enter or Space steps to the next
    // tip.
    proxima_->setFocus();
}

} // namespace vendrix::shell
