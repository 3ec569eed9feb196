// The result panel: it covers the main window's client area with a splitter whose first pane is the
// strip of section buttons, view buttons and diagram-scale controls, and whose second pane shows one
// window at a time (the calculation screen, the drawing window, a table or the report). The four
// sections switch between them and start the calculation when the result files are stale.
#pragma once

#include "base/erro.h"
#include "results/desenho.h"
#include "shell/telas.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QFrame;
class QLabel;
class QScrollArea;
class QSlider;
class QSplitter;
class QToolButton;

namespace vendrix {

struct Programa;
class TelaCargas;

namespace shell {
class Principal;
struct EstadoShell;
} // namespace shell

// What the drawing families and the output windows plug into the panel. An empty drawing routine
// leaves its section's drawing window empty; an empty window maker leaves its output out.
struct RotinasPainel {
    // Section 1: the frame sheet on DesenhoPrincipal.
    std::function<void()> DesenharPortico;
    // Section 2, the diagram tools and the scale slider: the diagram of the flags in the drawing state.
    std::function<void()> MostraDiagrama;
    // Section 3 and the reinforcement tools: the drawing of TipoPecaAtual.
    std::function<void()> DesenhaArmadura;
    // Section 3 with BitolaAlterada: asks whether to keep the changed gauges; false when the question
    // was closed without an answer (the change stays pending).
    std::function<bool()> ConfirmarMudancaBitolas;
    // What the drawing window does with its drawing's events, handed to it each time it is made.
    ManipuladoresDesenho EventosDesenho;
    // The result tables and the report: made (and filled) when they are chosen, printed by the tool.
    std::function<QWidget*(QWidget* pai)> CriaTabela, CriaFolha;
    std::function<void(QWidget* tabela, int ajuste, const std::string& titulo)> ImprimeTabela;
    std::function<void(QWidget* folha)> ImprimeFolha;
};

class Capa : public QWidget, public shell::PainelResultados {
    Q_OBJECT
public:
    Capa(shell::Principal& principal, TelaCargas* cargas, QWidget* pai = nullptr);
    ~Capa() override;

    RotinasPainel Rotinas;

    // The panel's own operations.
    void MostraAmplitude(bool mostrar);
    void MostraBotoes(bool mostrar);
    void UnificaBotao(int secao, bool ligado) override;
    void RotinaErro();
    // Whether the current calculation's results stand for a result section: checked, and run again
    // when they are not current. False when the input went back on screen (VoltaAosDados): after a
    // failed run, or a failure told in its own box (the disk's, with its cause, among them).
    bool VerificaErros();
    // Says what another program did to the folder or the database (AvisaAcaoDeOutroPrograma); false for
    // any other error.
    bool AvisaSeEmUso(const ErroExecucao& e);
    // Says a disk that refused the calculation's files, in its own box (TrataErro); false for any
    // other error.
    bool AvisaSeDisco(const ErroExecucao& e);
    // Says a calculation its run refused before it started, in its own box; false for any other error.
    bool AvisaSeRecusado(const ErroExecucao& e);

    // As the main window sees the panel.
    void Mostra() override;
    void Esconde() override;
    bool Botao(int secao) const override;
    // A value set by code is reported at once, like a click; pressing one releases the one pressed.
    void DefineBotao(int secao, bool pressionado) override;
    QWidget* AbreSaida(shell::Saida saida) override;
    void FechaSaida(shell::Saida saida) override;
    void Acopla(QWidget* janela) override;
    void MostraDiagrama() override;
    void DesenhaArmadura() override;
    void ImprimeTabela(int ajuste, const std::string& titulo) override;
    void ImprimeFolha() override;
    void ImprimeDesenho() override;
    void HabilitaSecoes(bool habilitadas) override;
    // A gauge change pending in the reinforcement section is settled first (see UnificaBotao).
    bool ConfirmaSaida() override;

    // The slider's maximum and position set by the diagram view; not reported as a change.
    void DefineEscala(int maximo, int posicao);
    // A user's click on a section button, a view button, and a change of the slider's position.
    void Botoes_Click(int secao);
    void BotaoZoom_Click(int indice);
    void EscalaTudo_Change(int posicao);

    // The window docked in the second pane (nullptr: empty), and the drawing window while loaded.
    QWidget* Acoplada() const { return acoplada_; }
    Desenho* JanelaDesenho() const { return desenho_; }
    TelaCargas* Cargas() const { return cargas_; }
    shell::Principal& Principal() const { return principal_; }

    // Controls, by their names on the form.
    QSplitter* Sep = nullptr;
    QFrame* Bandeija = nullptr;
    std::array<QToolButton*, 4> Botoes{};
    std::array<QToolButton*, 8> BotaoZoom{};
    QLabel* Veloz = nullptr;
    QSlider* EscalaTudo = nullptr;
    QLabel* Escalo = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void MontaBandeija();
    // The click handler of the section buttons: one switch at a time.
    void Botoes_Relata(int secao, bool valor);
    void Secao0(bool ligado);
    void Secao1(bool ligado);
    void Secao2(bool ligado);
    void Secao3(bool ligado);
    void MostraCargas();
    // Back to the calculation screen, section 0 pressed, when a run did not leave current results.
    void VoltaAosDados();
    void Disponivel(const char* id, bool disponivel);
    long long TotalCalculos() const;
    bool CalculoEmVisualizacao() const;
    void TocaSom(int n);

    shell::Principal& principal_;
    Programa& ctx_;
    shell::EstadoShell& estado_;
    TelaCargas* cargas_;
    QWidget* painel2_ = nullptr; // the second pane, which hosts the docked window
    QPointer<QWidget> acoplada_;
    QPointer<Desenho> desenho_;
    QPointer<QWidget> tabela_, folha_;
    QScrollArea* rolagem_ = nullptr;
    bool ajustandoEscala_ = false;
};

} // namespace vendrix
