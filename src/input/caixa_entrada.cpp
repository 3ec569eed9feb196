// The entry box: value and text, display format, drop-down list, key filter and events.
#include "input/caixa_entrada.h"

#include "base/numeros.h"
#include "dbengine/name_collation.h"
#include "input/datas.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace vendrix {

CaixaEntrada::CaixaEntrada(int indice, QWidget* pai) : QWidget(pai), indice_(indice) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edicao_ = new QLineEdit(this);
    layout->addWidget(edicao_);
    setFocusProxy(edicao_);
    setSizePolicy(edicao_->sizePolicy());
    seta_ = edicao_->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    seta_->setToolTip(QStringLiteral("Lista"));
    connect(seta_, &QAction::triggered, this, &CaixaEntrada::AbreLista);
    // Typed keys were filtered already; a paste, a drop or an undo come in whole.
    connect(edicao_, &QLineEdit::textEdited, this, [this](const QString& t) { RecebeTexto(t); });
    edicao_->installEventFilter(this);
    AtualizaAcesso();
}

void CaixaEntrada::DefineTipoDado(TipoDado t) {
    tipo_ = t;
    Armazena(texto_);
    AtualizaExibicao();
}

void CaixaEntrada::DefineFormato(const QString& padrao) {
    formato_ = padrao;
    AtualizaExibicao();
}

void CaixaEntrada::DefineTamanhoMaximo(int n) { edicao_->setMaxLength(n); }

void CaixaEntrada::DefineLista(bool temLista, bool soLista, bool ordenada) {
    temLista_ = temLista;
    soLista_ = temLista && soLista;
    ordenada_ = ordenada;
    AtualizaAcesso();
}

void CaixaEntrada::DefineSomenteLeitura(bool v) {
    somenteLeitura_ = v;
    AtualizaAcesso();
}

void CaixaEntrada::DefineCentralizado(bool v) { edicao_->setAlignment(v ? Qt::AlignHCenter : Qt::AlignLeft); }

void CaixaEntrada::DefinePermiteEdicao(bool v) {
    permiteEdicao_ = v;
    AtualizaAcesso();
}

void CaixaEntrada::DefineEstilo(int estilo) {
    estilo_ = estilo;
    AtualizaAcesso();
}

void CaixaEntrada::AtualizaAcesso() {
    edicao_->setReadOnly(somenteLeitura_ || soLista_ || !permiteEdicao_);
    seta_->setVisible(temLista_ && estilo_ == 2 && !somenteLeitura_ && permiteEdicao_);
    // A locked box looks like a label holding a value, not like a field to type in.
    QPalette p = edicao_->palette();
    p.setColor(QPalette::Base, somenteLeitura_ ? palette().color(QPalette::Window)
                                               : QApplication::palette().color(QPalette::Base));
    // A box in a locked frame still shows its value to be read, not greyed out.
    p.setColor(QPalette::Disabled, QPalette::Text, QApplication::palette().color(QPalette::Active, QPalette::Text));
    edicao_->setPalette(p);
}

void CaixaEntrada::DefineTexto(const QString& t) {
    RecebeTexto(t);
    AtualizaExibicao();
}

bool CaixaEntrada::RecebeTexto(const QString& t) {
    auto filtrado = FiltraTexto(tipo_, t.toStdString());
    if (filtrado && EhNumerico(tipo_)) {
        double v = 0;
        if (TextoParaNumero(*filtrado, v) && !(v <= maximo_)) filtrado.reset();
    }
    if (!filtrado) {
        // The box shows again the text it holds, so what is seen is what is stored.
        const QString atual = edicao_->hasFocus() ? texto_ : TextoExibido();
        if (edicao_->text() != atual) edicao_->setText(atual);
        emit TextoRecusado(indice_);
        return false;
    }
    const QString aceito = QString::fromStdString(*filtrado);
    if (edicao_->text() != aceito && edicao_->hasFocus()) {
        const int cursor = edicao_->cursorPosition();
        edicao_->setText(aceito);
        edicao_->setCursorPosition(std::min(cursor, static_cast<int>(aceito.size())));
    }
    Armazena(aceito);
    return true;
}

void CaixaEntrada::DefineValor(double v) {
    if (!EhNumerico(tipo_)) {
        DefineTexto(QString::fromStdString(TextoNumero(v)));
        return;
    }
    v = Ajusta(v);
    if (temNumero_ && v == valor_) {
        AtualizaExibicao();
        return;
    }
    texto_ = TextoDoValor(v);
    valor_ = v;
    temNumero_ = true;
    AtualizaExibicao();
    emit AlteraValor(indice_);
}

void CaixaEntrada::MostraValor(double v) {
    if (!EhNumerico(tipo_)) return;
    v = Ajusta(v);
    texto_ = TextoDoValor(v);
    valor_ = v;
    temNumero_ = true;
    AtualizaExibicao();
}

double CaixaEntrada::Ajusta(double v) const {
    if (minimoZero_ && v < 0) v = 0;
    if (tipo_ == TipoDado::Inteiro) v = ArredondaPar(v);
    return v;
}

QString CaixaEntrada::TextoDoValor(double v) const {
    return QString::fromStdString(tipo_ == TipoDado::Inteiro ? TextoInteiro(v) : TextoNumero(v));
}

// Keeps the new text and raises the change when the value differs: for a number its value (and
// whether there is one), for any other box its text.
void CaixaEntrada::Armazena(const QString& t) {
    bool mudou;
    if (EhNumerico(tipo_)) {
        double v = 0;
        bool numero = TextoParaNumero(t.toStdString(), v);
        if (!numero) v = 0;
        mudou = numero != temNumero_ || v != valor_ || (!numero && t.isEmpty() != texto_.isEmpty());
        valor_ = v;
        temNumero_ = numero;
    } else {
        mudou = t != texto_;
        valor_ = 0;
        temNumero_ = TextoParaNumero(t.toStdString(), valor_);
    }
    texto_ = t;
    if (mudou) emit AlteraValor(indice_);
}

QString CaixaEntrada::TextoExibido() const {
    if (EhNumerico(tipo_) && temNumero_ && !formato_.isEmpty())
        return QString::fromStdString(Formata(valor_, formato_.toStdString()));
    if (tipo_ == TipoDado::Data && formato_ == QLatin1String(FormatoDataDMA))
        return QString::fromStdString(FormataDataDMA(texto_.toStdString()));
    return texto_;
}

void CaixaEntrada::AtualizaExibicao() {
    const QString t = edicao_->hasFocus() ? texto_ : TextoExibido();
    if (edicao_->text() != t) edicao_->setText(t);
}

void CaixaEntrada::LimpaLista() { itens_.clear(); }

void CaixaEntrada::AdicionaItem(const QString& item) {
    if (!ordenada_) {
        itens_.append(item);
        return;
    }
    // The order of names in the database: case and accents ignored.
    const std::string chave = item.toStdString();
    auto pos = std::upper_bound(itens_.begin(), itens_.end(), chave, [](const std::string& a, const QString& b) {
        return db::CompareNames(a, b.toStdString()) < 0;
    });
    itens_.insert(pos, item);
}

int CaixaEntrada::ProcuraNaLista(const QString& t) const {
    const int i = static_cast<int>(itens_.indexOf(t));
    return i < 0 ? 0 : i + 1;
}

void CaixaEntrada::EscolheItem(int indice) {
    if (indice < 0 || indice >= itens_.size()) return;
    DefineTexto(itens_.at(indice));
}

void CaixaEntrada::AbreLista() {
    if (!seta_->isVisible() || itens_.isEmpty() || !isEnabled()) return;
    QMenu menu(this);
    for (int i = 0; i < itens_.size(); ++i) {
        QAction* a = menu.addAction(itens_.at(i));
        a->setData(i);
        if (itens_.at(i) == texto_) menu.setActiveAction(a);
    }
    menu.setMinimumWidth(width());
    if (QAction* escolhida = menu.exec(mapToGlobal(QPoint(0, height())))) EscolheItem(escolhida->data().toInt());
}

void CaixaEntrada::SelecionaTudo() {
    // After the mouse press that gave the focus has placed the cursor.
    QTimer::singleShot(0, edicao_, [e = edicao_] {
        if (e->hasFocus()) e->selectAll();
    });
}

bool CaixaEntrada::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != edicao_) return QWidget::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter moves on to the next field as Tab does.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(edicao_, &tab);
            return true;
        }
        if (k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier))) {
            AbreLista();
            return true;
        }
        const QString t = k->text();
        // A shortcut (Ctrl+V, Alt+...) is no typed character: what it brings is filtered as a whole.
        const bool atalho = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (t.size() == 1 && !atalho && !edicao_->isReadOnly() && t.at(0).unicode() >= 0x20 &&
            t.at(0).unicode() != 0x7f) {
            const int tecla = t.at(0).unicode();
            const int filtrada = FiltraTecla(tipo_, edicao_->text().toStdString(), tecla);
            if (filtrada == 0) return true;
            if (filtrada != tecla) {
                edicao_->insert(QString(QChar(filtrada)));
                Armazena(edicao_->text());
                return true;
            }
        }
        break;
    }
    case QEvent::FocusIn: {
        // The box's own list closing, or its window coming back to the front (after a message box)
        // while the box kept the focus of its window, is no entering.
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        const bool volta = motivo == Qt::PopupFocusReason || (motivo == Qt::ActiveWindowFocusReason && focoRetido_);
        focoRetido_ = false;
        if (!volta) {
            if (edicao_->text() != texto_) edicao_->setText(texto_);
            emit AoEntrar(indice_);
        }
        break;
    }
    case QEvent::FocusOut: {
        // Another window coming to the front leaves the box holding the focus of its own window.
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        focoRetido_ = motivo == Qt::ActiveWindowFocusReason;
        if (motivo != Qt::PopupFocusReason && !focoRetido_) {
            motivoSaida_ = motivo;
            // A separator alone is no number: the box is left empty, as its value (0) says.
            if (EhNumerico(tipo_) && !temNumero_ && !texto_.isEmpty()) Armazena(QString());
            const QString t = TextoExibido();
            if (edicao_->text() != t) edicao_->setText(t);
            emit AoSair(indice_);
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace vendrix
