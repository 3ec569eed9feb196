/*
 * Turns help context numbers, the maker's site and the maker's mail into URLs that are handed to
 * an injected opener. It looks texts up in lists by position counted from 1, and acts on the
 * focused widget (select all, Enter sent on as a posted Tab). It also builds and places the four
 * navigation buttons, and tracks an edit so that giving it up is asked about only when something
 * changed. Every open or send helper returns false when its URL is empty or no opener is set.
 * TotalRegistros runs three steps through PassoRegistrado, so a failing step is reported and the
 * next one still runs.
 */
#include "shell/servicos.h"

#include "shell/texto.h"

#include "base/dialogos.h"
#include "data/programa.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QUrlQuery>

namespace vendrix::shell {

AbridorUrl AbridorSistema() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

std::string PastaAjuda(const std::string& caminhoPrograma) { return caminhoPrograma + "Help/"; }

// The folder must end with a separator, as PastaAjuda's "Help/" does: n = 1000 gives
// "<pasta>1000.html", while 0 and 2 give the contents and index pages.
QUrl EnderecoAjuda(const QString& pastaAjuda, int n) {
    QString pagina;
    if (n == AjudaConteudo) pagina = QStringLiteral("conteudo.html");
    else if (n == AjudaIndice) pagina = QStringLiteral("indice.html");
    else pagina = QString::number(n) + QStringLiteral(".html");
    QString caminho = pastaAjuda + pagina;
    // A missing page falls back to the contents page, whose own existence is not checked.
    if (!QFileInfo(caminho).isFile()) caminho = pastaAjuda + QStringLiteral("conteudo.html");
    return QUrl::fromLocalFile(caminho);
}

bool MostraAjuda(const AbridorUrl& abridor, const QString& pastaAjuda, int n) {
    return abridor && abridor(EnderecoAjuda(pastaAjuda, n));
}

QUrl EnderecoSite(const QString& site) {
    const QString s = site.trimmed();
    if (s.isEmpty()) return {};
    QUrl url = QUrl::fromUserInput(s);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return {};
    return url;
}

QUrl EnderecoEmail(const QString& email) {
    const QString s = email.trimmed();
    // Rejecting '?' and spaces keeps the address from adding its own query to the Subject query
    // built below.
    if (s.isEmpty() || s.contains(QLatin1Char('?')) || s.contains(QLatin1Char(' '))) return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(s);
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("Subject"), QStringLiteral("Vendrix"));
    url.setQuery(consulta);
    return url;
}

bool AbrirSite(const AbridorUrl& abridor, const QString& site) {
    const QUrl url = EnderecoSite(site);
    // An empty QUrl is invalid, so the opener is never called with it.
    return url.isValid() && abridor && abridor(url);
}

bool EnviaEmail(const AbridorUrl& abridor, const QString& email) {
    const QUrl url = EnderecoEmail(email);
    return url.isValid() && abridor && abridor(url);
}

int ProcuraNaLista(const QStringList& lista, const QString& texto) {
    if (lista.isEmpty()) return 0;
    const int i = lista.indexOf(texto);
    // For the list {"a","b"}, "b" is at index 1 and gives 2, while "c" gives -1; an empty list
    // gives 0 whatever the text.
    return i < 0 ? -1 : i + 1;
}

int ProcuraNaLista(const QComboBox& caixa, const QString& texto) {
    if (caixa.count() == 0) return 0;
    // The match is exact and case-sensitive, like QStringList::indexOf, so both overloads agree.
    const int i = caixa.findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return i < 0 ? -1 : i + 1;
}

void SelecionaTexto() {
    QWidget* foco = QApplication::focusWidget();
    if (!foco) return;
    // A combo box is selected only when it is editable (it has a line edit); any other focused
    // widget is left as it is.
    if (auto* e = qobject_cast<QLineEdit*>(foco)) e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(foco); c && c->lineEdit()) c->lineEdit()->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(foco)) s->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(foco)) t->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(foco)) p->selectAll();
}

void EnterParaTab(int tecla) {
    // Only the carriage-return code 13 acts.
    if (tecla != 13) return;
    QWidget* foco = QApplication::focusWidget();
    if (!foco) return;
    // Posted, not sent: the caller's own key handling ends first.
    QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

std::array<QToolButton*, 4> CriaMovimento(QWidget* tela, int alturaBotao) {
    const QStyle::StandardPixmap icones[4] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                              QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    const char* dicas[4] = {"primeiro registro", "registro anterior", "próximo registro", "último registro"};
    std::array<QToolButton*, 4> movimento{};
    for (int i = 0; i < 4; ++i) {
        // Each button has tela as its parent, which owns it; its width comes from its size hint
        // and its height is fixed.
        auto* b = new QToolButton(tela);
        b->setObjectName(QStringLiteral("Movimento%1").arg(i));
        b->setIcon(tela->style()->standardIcon(icones[i]));
        b->setToolTip(QString::fromUtf8(dicas[i]));
        b->resize(b->sizeHint().width(), alturaBotao);
        movimento[static_cast<std::size_t>(i)] = b;
    }
    return movimento;
}

std::array<QRect, 4> LugaresMovimento(const QRect& r, int alturaBotao) {
    std::array<QRect, 4> lugares;
    for (int i = 0; i < 4; ++i)
        lugares[static_cast<std::size_t>(i)] =
            QRect(r.left() + (r.width() * i) / 4, r.top() + r.height(), r.width() / 4, alturaBotao);
    return lugares;
}

void PosicionarMovimento(const std::array<QWidget*, 4>& movimento, const QWidget* referencia, bool visivel) {
    if (referencia) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (!movimento[i]) continue;
            // Each button keeps its own current height. Null entries are skipped, and with no
            // reference the geometry is untouched and only the visibility changes.
            movimento[i]->setGeometry(LugaresMovimento(referencia->geometry(), movimento[i]->height())[i]);
        }
    }
    for (auto* b : movimento)
        if (b) b->setVisible(visivel);
}

bool PerguntaDescartar(Programa& ctx, const std::string& titulo) {
    return ctx.dialogos &&
           ctx.dialogos->PerguntaSimNao(titulo, "Descartar as alterações?", Icone::Pergunta, 2) == RespostaSim;
}

void EdicaoEmCurso::Comeca(std::vector<QString> textos) {
    // Starting an edit clears any earlier mark and keeps the snapshot that Mudou compares against.
    ativa_ = true;
    alterada_ = false;
    iniciais_ = std::move(textos);
}

void EdicaoEmCurso::Termina() {
    ativa_ = alterada_ = false;
    iniciais_.clear();
}

void EdicaoEmCurso::MarcaAlterada() {
    // A mark made while no edit is active is dropped.
    if (ativa_) alterada_ = true;
}

bool EdicaoEmCurso::Mudou(const std::vector<QString>& textos) const {
    // The vector comparison counts order and length, so one extra or missing box counts as a
    // change.
    return ativa_ && (alterada_ || textos != iniciais_);
}

bool EdicaoEmCurso::ConfirmaDescarte(Programa& ctx, const std::string& titulo,
                                     const std::vector<QString>& textos) const {
    if (!Mudou(textos)) return true;
    try {
        // An exception from the sound or the dialog is caught below and reported.
        if (ctx.sons) ctx.sons->TocaSom(1);
        return PerguntaDescartar(ctx, titulo);
    } catch (const std::exception& e) {
        // A question that could not be asked drops nothing: the edit stays, and the user is told why.
        ReportaFalha(ctx, "ConfirmaDescarte", e);
        return false;
    }
}

long long TotalRegistros(Programa& ctx) {
    long long total = 0;
    std::unique_ptr<db::Recordset> clone;
    auto passo = [&](auto&& f) { PassoRegistrado(ctx, "Total de Registros", f); };
    passo([&] {
        // Without TabElementos the step raises and is reported; clone stays null, so the next
        // steps skip and the total is 0.
        if (!ctx.TabElementos) LancaErro(NumeroErro::ErroBancoGenerico);
        clone = ctx.TabElementos->Clone();
    });
    passo([&] {
        if (!clone) return;
        if (clone->Bof()) {
            total = 0;
        } else {
            // RecordCount is read after moving to the last row, on the clone.
            clone->MoveLast();
            total = clone->RecordCount();
        }
    });
    passo([&] {
        // Closing runs in its own step, so it still happens when counting failed.
        if (clone) clone->Close();
    });
    return total;
}

} // namespace vendrix::shell
