// The entry box of the program's screens: a text or a number shown in its display format, an
// optional drop-down list (or a list to choose from only), the key filter of the numeric kinds, and
// the events the screens handle: value changed (typed or written by the program, raised only when
// the value really changes, so handlers that write each other's boxes come to an end), focus
// entered and focus left.
#pragma once

#include "input/tipo_dado.h"

#include <QStringList>
#include <QWidget>

#include <limits>

class QAction;
class QLineEdit;

namespace vendrix {

class CaixaEntrada : public QWidget {
    Q_OBJECT
public:
    explicit CaixaEntrada(int indice = 0, QWidget* pai = nullptr);

    int Indice() const { return indice_; }

    // Settings the screens are designed with.
    void DefineTipoDado(TipoDado t);
    TipoDado Tipo() const { return tipo_; }
    // Display pattern of a number ("#", "#.0", "#.00", "####.##"), shown while the box has no focus.
    void DefineFormato(const QString& padrao);
    const QString& Formato() const { return formato_; }
    void DefineTamanhoMaximo(int n);
    // A drop-down list; `soLista`: typing is refused and a value is chosen from the list;
    // `ordenada`: items are kept in alphabetical order.
    void DefineLista(bool temLista, bool soLista = false, bool ordenada = false);
    bool TemLista() const { return temLista_; }
    bool SoLista() const { return soLista_; }
    // Locked: refuses typing and offers no list.
    void DefineSomenteLeitura(bool v);
    bool SomenteLeitura() const { return somenteLeitura_; }
    // Keeps numbers written by the program at 0 or above.
    void DefineMinimoZero(bool v) { minimoZero_ = v; }
    bool MinimoZero() const { return minimoZero_; }
    // The largest number the box takes: typed or pasted text over it is refused like text that is
    // not a number, so nothing downstream sees a value no drawing can place.
    void DefineMaximo(double v) { maximo_ = v; }
    double Maximo() const { return maximo_; }
    void DefineCentralizado(bool v);
    // Editing allowed: the record screens open and close their name boxes by mode. A box whose
    // editing is not allowed still takes the focus.
    void DefinePermiteEdicao(bool v);
    bool PermiteEdicao() const { return permiteEdicao_; }
    // 1 presents the value for reading; 2 (the default) also offers the drop-down list.
    void DefineEstilo(int estilo);
    int Estilo() const { return estilo_; }

    // Contents.
    QString Texto() const { return texto_; }
    void DefineTexto(const QString& t);
    // The number last written or typed, exactly (the display format does not round it); 0 when
    // the box is empty or its text is not a number.
    double Valor() const { return valor_; }
    bool TemNumero() const { return temNumero_; }
    void DefineValor(double v);
    // Shows the number `v` as the program writes one, its text written anew (a typed "15," reads
    // "15"), without raising a change: the display of a value the members already hold.
    void MostraValor(double v);

    // The drop-down list.
    void LimpaLista();
    void AdicionaItem(const QString& item);
    const QStringList& Itens() const { return itens_; }
    // 1-based position of the text in the list; 0 when it is not there.
    int ProcuraNaLista(const QString& t) const;
    // Takes item `indice` (0-based) as the user choosing it from the list.
    void EscolheItem(int indice);
    void AbreLista();

    // Selects the whole text (done when the focus enters a box).
    void SelecionaTudo();
    // What the box shows while it does not have the focus.
    QString TextoExibido() const;
    // How the focus last left the box: only the keyboard (Tab, Enter) moves on through the form.
    Qt::FocusReason MotivoSaida() const { return motivoSaida_; }
    QLineEdit* Edicao() const { return edicao_; }

signals:
    void AlteraValor(int indice);
    void AoEntrar(int indice);
    void AoSair(int indice);
    // A text the key filter would not have let through reached a numeric box (pasted, dropped,
    // written by a script): the box kept its text and value.
    void TextoRecusado(int indice);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // A text for the box other than one typed key: filtered as typing is, or refused.
    bool RecebeTexto(const QString& t);
    // A number as the box keeps it: held at 0 or above when so set, whole in a box of whole numbers.
    double Ajusta(double v) const;
    QString TextoDoValor(double v) const;
    void Armazena(const QString& t);
    void AtualizaExibicao();
    void AtualizaAcesso();

    int indice_;
    TipoDado tipo_ = TipoDado::Texto;
    QString formato_;
    bool temLista_ = false, soLista_ = false, ordenada_ = false;
    bool somenteLeitura_ = false, minimoZero_ = false, permiteEdicao_ = true;
    double maximo_ = std::numeric_limits<double>::infinity();
    int estilo_ = 2;

    QString texto_;
    double valor_ = 0;
    bool temNumero_ = false;
    QStringList itens_;
    // The box had the focus when another window came to the front.
    bool focoRetido_ = false;
    Qt::FocusReason motivoSaida_ = Qt::OtherFocusReason;

    QLineEdit* edicao_;
    QAction* seta_;
};

} // namespace vendrix
