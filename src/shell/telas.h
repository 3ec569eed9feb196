// How the screens that other libraries build plug into the main window: the record screens (the
// calculation screen, the form-work editor, the gauge editor) and the result panel with its output
// windows. Each library registers its screens on the main window at start-up; the commands of a
// screen that is not registered stay greyed.
#pragma once

#include "shell/modos_edicao.h"

#include <functional>
#include <string>

class QWidget;

namespace vendrix::shell {

enum class TipoTela { Cargas, Elementos, Ferragem };

// A record screen as the tool commands and the exit see it.
class TelaRegistros {
public:
    virtual ~TelaRegistros() = default;
    // Shows the screen, not modal. The form-work editor reads the piece type from the program context
    // while it loads. The calculation screen opens in the result panel; while no panel is registered
    // it is opened and closed on its own (Abre / Fecha). A screen whose reads the disk refuses, or
    // that finds the database held by another program past the wait, raises that failure untold and
    // is left as it was before (not loaded, or loaded and hidden), the program's state with it.
    virtual void Abre() {}
    // Reads what the screen shows before the main window changes for it: a screen not loaded loads
    // without showing itself, a loaded one reads its lists and records again. Raises as Abre does.
    virtual void Prepara() {}
    // Whether the screen was loaded (and showed its records) since it was last unloaded.
    virtual bool Carregada() const { return true; }
    // Unloads the screen.
    virtual void Fecha() = 0;
    virtual void Inserindo() = 0;
    // Opens the alteration of the record shown; false where it did not open (a refusal of the disk,
    // or a database another program holds, met while it read the record, told by the screen): the
    // screen goes on browsing.
    virtual bool Alterando() = 0;
    virtual void Excluindo() = 0;
    // true: validate and store, returning whether the input was valid; false: discard the insert or
    // alteration and return to browsing (the result is then ignored).
    virtual bool Gravando(bool gravar) = 0;
    // Asked before a pending insert or alteration is discarded by closing the screen or the program:
    // false keeps the edit (and the window open).
    virtual bool ConfirmaDescarte() { return true; }
    // Records in the screen's list (calculations on the calculation screen); 0 when empty.
    virtual long long NumeroRegistros() const = 0;
    // Whether the screen shows a record (its key kept): a screen that shows none offers no command
    // that needs one.
    virtual bool TemRegistroMostrado() const { return NumeroRegistros() > 0; }
    // The calculation screen's lists of column and beam form-works: a calculation needs both.
    virtual bool TemPilares() const { return true; }
    virtual bool TemVigas() const { return true; }
    // Re-reads the list in its order (the calculation screen, when it opens, with the lists it offers
    // from the catalogues).
    virtual void Ordena() {}
    // The screen's state as a command finds it (its mode, the record shown, its boxes and buttons),
    // and what puts it back exactly, reading nothing: a command refused puts the screen back before
    // its failure is told. None by default.
    virtual std::function<void()> GuardaEstado() { return {}; }
    // The controls the edit modes lock and unlock.
    virtual ControlesEdicao& Controles() = 0;
    // The form-work editor's sketch: turn it by an angle (radians) about the origin, and draw the
    // column again with or without its cuts.
    virtual void GiraEsboco(double angulo) { (void)angulo; }
    virtual void RedesenhaPilar() {}
};

// The output windows docked in the result panel.
enum class Saida { Desenho = 1, Tabela = 2, Folha = 3 };

// The result panel and its output windows as the tool commands see them.
class PainelResultados {
public:
    virtual ~PainelResultados() = default;
    virtual void Mostra() = 0;
    virtual void Esconde() = 0;
    // Section buttons 0..3 (calculation screen, frame sheet, diagrams, reinforcement). Setting one
    // runs the panel's own section switch.
    virtual bool Botao(int secao) const = 0;
    virtual void DefineBotao(int secao, bool pressionado) = 0;
    virtual void UnificaBotao(int secao, bool ligado) = 0;
    // Shows an output window (not modal; a table or report builds its content from the program
    // state while it loads) and returns it for docking.
    virtual QWidget* AbreSaida(Saida saida) = 0;
    virtual void FechaSaida(Saida saida) = 0;
    // Docks a window in the second pane of the panel's splitter; nullptr empties the pane.
    virtual void Acopla(QWidget* janela) = 0;
    virtual void MostraDiagrama() = 0;
    virtual void DesenhaArmadura() = 0;
    // Printing of the output in front.
    virtual void ImprimeTabela(int ajuste, const std::string& titulo) = 0;
    virtual void ImprimeFolha() = 0;
    virtual void ImprimeDesenho() = 0;
    // Section buttons 1 to 3, disabled while a calculation is edited.
    virtual void HabilitaSecoes(bool habilitadas) { (void)habilitadas; }
    // Asked before Retornar leaves the panel: false keeps the user in the section shown.
    virtual bool ConfirmaSaida() { return true; }
};

} // namespace vendrix::shell
