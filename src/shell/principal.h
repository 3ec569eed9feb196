// The main window: an MDI area with the menu bar, the five toolbars and the status bar built from the
// tool collection; the tool modes, the click and pointer-over handlers, the operations the screens
// call on it, the loading of the shared state and the exit sequence.
//
// Later screens plug in through RegistraTela / RegistraPainel / RegistraGravador, or by registering
// commands on Comandos() directly. A child window placed in the MDI area may carry the property
// "encaixe" ("preenche": fills the area; "centraliza": kept centred) and "contextoAjuda" (its help page).
#pragma once

#include "shell/atualizacao.h"
#include "shell/comandos.h"
#include "shell/ferramentas.h"
#include "shell/gravacao_desenho.h"
#include "shell/servicos.h"
#include "shell/estado_shell.h"
#include "shell/telas.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QMdiArea;
class QToolBar;

namespace vendrix {
struct Programa;
struct EstadoDesenho;
}

namespace vendrix::shell {

class Configuracoes;

inline constexpr const char* TituloPrincipal = "Vendrix - Dimensionamento de Pórticos";

class Principal : public QMainWindow {
    Q_OBJECT
public:
    Principal(Programa& ctx, EstadoShell& estado, Configuracoes& cfg, QWidget* pai = nullptr);
    ~Principal() override;

    // Loads the window: its place, the shared state, the tool mode, the status bar, the recordsets,
    // the calculation flag, toolbar 0 and the CAD engine's set-up. Raises when it cannot finish; the
    // program must then end.
    void Carrega();

    Programa& Contexto() { return ctx_; }
    EstadoShell& Estado() { return estado_; }
    Configuracoes& Opcoes() { return cfg_; }
    RegistroFerramentas& Ferramentas() { return *ferramentas_; }
    RegistroComandos& Comandos() { return *comandos_; }
    QMdiArea* Area() const { return area_; }
    QToolBar* Barra(int n) const;

    // Tool modes, toolbars and the status bar.
    void HabilitarFerramentas(const QString& modo);
    void VerBarra(int n);
    void MostraStatus(const QString& texto);
    QString TextoPainel(int painel) const; // panels 1..3
    void DefineTextoPainel(int painel, const QString& texto);
    // The record counter of the calculation screen ("Registro n/N"), in a panel of its own; an empty
    // text hides it.
    void MostraPosicaoRegistro(const QString& texto);
    QString TextoContador() const;

    // The tool handlers: a click (sound, then the command of exactly that identifier) and the pointer
    // over a tool (sound, then its description in the status bar).
    void Menu_ExecutaComando(const QString& id);
    void Menu_MostraDica(const QString& id);
    // Sets the pressed state of a two-state tool from code; its command runs as on a click.
    void DefineEstadoFerramenta(const QString& id, bool pressionado);
    // Pops up a hidden menu (ID_EditarE, ID_ArquivoE) for a record screen.
    void MostraMenuFlutuante(const QString& id, QWidget* tela);
    QWidget* FormularioMenu() const { return formularioMenu_; }

    // Operations of the window that the commands and the screens call.
    void LimparBotoes();
    void ApagaTelas();
    void LimparCanais();
    void RotinaAbertura();
    void GravandoDesenho();
    void DefineModoEdicao(const std::string& modo);
    void MostraAjuda(int n);
    void MostraDicaDia();
    void MostraPreferencias();
    void MostraSobre();
    // The update command: check, tell the user, and end the program after an accepted update.
    void Checar();

    // Plugging in.
    void RegistraTela(TipoTela tipo, TelaRegistros* tela);
    TelaRegistros* Tela(TipoTela tipo) const { return telas_[static_cast<std::size_t>(tipo)]; }
    void RegistraPainel(PainelResultados* painel);
    PainelResultados* Painel() const { return painel_; }
    void RegistraGravador(GravadorDesenho gravador);
    void DefineEscolhaArquivo(EscolhaArquivoDesenho escolha) { escolha_ = std::move(escolha); }
    void DefineAbridor(AbridorUrl abridor) { abridor_ = std::move(abridor); }
    void DefineLimitesAtualizacao(LimitesBusca limites) { limites_ = std::move(limites); }
    // The CAD engine's interface texts and its defaults, given by the drawing layer.
    std::function<void()> DefinirTextosCad;
    std::function<void()> ConfiguraCad;

    // The record screen an edit belongs to: the form-work editor, else the gauge editor, else the
    // calculation screen.
    TelaRegistros* TelaAberta() const;
    // The record screen shown, which the record commands act on; null while none is.
    TelaRegistros* TelaMostrada() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void CriaMenusEBarras();
    void CriaStatus();
    void AplicaPosicao();
    void RegistraComandosPrograma();
    void AtualizaComandosTelas();
    void RegistraComandosTelas();
    // The record commands (Inserir, Alterar, Excluir, Gravar, Cancelar, Retornar), with a record
    // screen or not.
    void RegistraComandosRegistro(bool algumaTela);
    void RegistraComandosResultados();
    void Registra(bool ativo, const QString& id, Comando comando);
    void ProcessaEventos();
    void TocaSom(int n);
    void EncaixaJanelas();

    // Commands of the result panel.
    void ComandoSecao(const QString& id, int secao);
    void ComandoDiagrama(const QString& id, Booleano16 EstadoDesenho::* flag);
    void ComandoSaida(const QString& id);
    void ComandoArmadura(const QString& id, int tipoPeca);
    void ComandoImprimir();
    void ComandoRetornar();
    // Runs `abre`, the opening of a screen, before the window changes for it: a failure (the disk's,
    // another program's hold) is told in one box and the window stays as it was. Whether it opened.
    bool AbreTela(const char* rotina, const std::function<void()>& abre);
    // The guard of every command (RegistroComandos::DefineGuarda): the record screen shown, the tools,
    // the tool bar shown, the status bar, the counter and the title as the click finds them.
    Restauro GuardaJanela();
    // A record screen browsing with no record shown offers neither Alterar nor Excluir.
    void FerramentasDoRegistro();

    Programa& ctx_;
    EstadoShell& estado_;
    Configuracoes& cfg_;
    RegistroFerramentas* ferramentas_;
    RegistroComandos* comandos_;
    QMdiArea* area_ = nullptr;
    std::array<QToolBar*, 5> barras_{};
    std::array<QLabel*, 3> paineis_{};
    QLabel* contador_ = nullptr;
    std::array<TelaRegistros*, 3> telas_{};
    PainelResultados* painel_ = nullptr;
    GravadorDesenho gravador_;
    EscolhaArquivoDesenho escolha_;
    AbridorUrl abridor_;
    LimitesBusca limites_;
    QPointer<QWidget> formularioMenu_;
    bool saiu_ = false;
    bool posicionada_ = false;
};

} // namespace vendrix::shell
