// Small services every screen calls: context help, the maker's web page and mail, list look-up,
// selecting the focused box's text, Enter as Tab, placing the record-navigation buttons and the
// number of form-work rows.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QToolButton;
class QWidget;

namespace vendrix {
struct Programa;
}

namespace vendrix::shell {

// Opens an address in the desktop's browser or mail program; the result is whether the desktop took it.
using AbridorUrl = std::function<bool(const QUrl&)>;
AbridorUrl AbridorSistema();

// Help pages. 0 the contents, 2 the index, any other number the page of that context identifier
// (the contents when the program has no page for it).
inline constexpr int AjudaConteudo = 0;
inline constexpr int AjudaIndice = 2;
inline constexpr int AjudaPrincipal = 1000;
inline constexpr int AjudaCalculo = 2000;
inline constexpr int AjudaResultados = 3000;
inline constexpr int AjudaFormasPilares = 5000;
inline constexpr int AjudaFormasVigas = 5500;
inline constexpr int AjudaBitolas = 6000;
inline constexpr int AjudaAtualizacao = 7000;
inline constexpr int AjudaDicas = 7100;
inline constexpr int AjudaOpcoes = 7200;
// The folder of the help pages in the program folder.
std::string PastaAjuda(const std::string& caminhoPrograma);
QUrl EnderecoAjuda(const QString& pastaAjuda, int n);
// false when no program could open the page (no browser on the machine).
bool MostraAjuda(const AbridorUrl& abridor, const QString& pastaAjuda, int n);

// The maker's site and a new mail to the maker; nothing when the address is not set.
QUrl EnderecoSite(const QString& site);
QUrl EnderecoEmail(const QString& email);
bool AbrirSite(const AbridorUrl& abridor, const QString& site);
bool EnviaEmail(const AbridorUrl& abridor, const QString& email);

// Position (from 1) of `texto` in a list; 0 for an empty list, -1 when the text is not in it.
int ProcuraNaLista(const QStringList& lista, const QString& texto);
int ProcuraNaLista(const QComboBox& caixa, const QString& texto);

// Selects the whole text of the focused box of the active window, when it is a text box.
void SelecionaTexto();
// Enter (13) moves the focus on as Tab does; the key itself is not cancelled.
void EnterParaTab(int tecla);

// The four record-navigation buttons (first, previous, next, last) of a record screen, children of
// `tela`, named Movimento0..3 with their icons and tips, `alturaBotao` high; the caller decides their
// focus and what a click does.
std::array<QToolButton*, 4> CriaMovimento(QWidget* tela, int alturaBotao);
// Places of the four record-navigation buttons in a row directly under the reference control.
std::array<QRect, 4> LugaresMovimento(const QRect& referencia, int alturaBotao);
void PosicionarMovimento(const std::array<QWidget*, 4>& movimento, const QWidget* referencia, bool visivel);

// "Descartar as alterações?", asked under a record screen's caption before its pending edit is given
// up. Não is the default, and the question closed without an answer keeps the edit too: true only for
// Sim (never without dialogs).
bool PerguntaDescartar(Programa& ctx, const std::string& titulo);

// An insert or alteration of a catalogue editor, from its start to its store or cancel: what the
// screen showed when it began, so that giving it up asks "Descartar as alterações?" only when
// something changed. The screen hands over the texts of the boxes the user edits, and marks the
// changes that leave no trace in them (a section dimension stored at once).
class EdicaoEmCurso {
public:
    void Comeca(std::vector<QString> textos);
    void Termina();
    bool Ativa() const { return ativa_; }
    void MarcaAlterada();
    bool Mudou(const std::vector<QString>& textos) const;
    // Whether the edit may be given up: true when none is under way, nothing changed or the user
    // answers Sim (after the error sound); false for Não, a question closed without an answer and a
    // question that could not be asked, which is told: a failure never gives an edit up.
    bool ConfirmaDescarte(Programa& ctx, const std::string& titulo, const std::vector<QString>& textos) const;

private:
    bool ativa_ = false;
    bool alterada_ = false;
    std::vector<QString> iniciais_;
};

// Rows of TabElementos; failures go to the error reporter labelled "Total de Registros".
long long TotalRegistros(Programa& ctx);

} // namespace vendrix::shell
