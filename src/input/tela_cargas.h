// The calculation screen "Pórtico - Dados": one Calculos row at a time on four pages, with the
// workflow that browses, inserts, alters, validates, saves and deletes calculations. The rules live
// in plain functions (box table, checks, gauge lists, wind panel, row storage); this window holds
// the controls, runs their handlers and calls those functions.
#pragma once

#include "data/calculo_atual.h"
#include "input/caixa_entrada.h"
#include "input/caixa_entrada_edicao.h"
#include "input/listas_bitolas.h"
#include "shell/modos_edicao.h"
#include "shell/telas.h"

#include <QWidget>

#include <array>
#include <exception>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace vendrix {

struct ContextoBase;
struct Programa;

// What the screen asks of the windows around it: the main window's toolbars, status bar, pop-up
// menus and help, and the result panel's section buttons. Every call does nothing by default.
class AmbienteCargas {
public:
    virtual ~AmbienteCargas() = default;
    // Principal.VerBarra: 1 browsing, 2 editing a record.
    virtual void VerBarra(int barra) { (void)barra; }
    // First panel of the status bar (status texts).
    virtual void MostraStatus(const std::string& texto) { (void)texto; }
    // The record counter "Registro n/N" (the main window shows it in a status panel of its own).
    virtual void MostraPosicaoRegistro(const std::string& texto) { (void)texto; }
    // Section buttons 1 to 3 of the result panel, disabled while a calculation is edited.
    virtual void HabilitaSecoes(bool habilitadas) { (void)habilitadas; }
    // The hidden pop-up menu "ID_EditarE" (browsing) or "ID_ArquivoE" (editing).
    virtual void MostraMenuContexto(const std::string& idMenu) { (void)idMenu; }
    // Context help of the screen.
    virtual void MostraAjuda(int contexto) { (void)contexto; }
    // A click on one of the screen's own buttons, run as a command of the main window: under its
    // guard, a failure puts the screen back as the click found it and is told once. Without a main
    // window it runs as a command of its own, a failure told once under `rotina`.
    virtual void Comando(ContextoBase& ctx, const char* rotina, const std::function<void()>& clique);
};

class TelaCargas : public QWidget, public shell::TelaRegistros {
    Q_OBJECT
public:
    // `ambiente` may be null (no main window around the screen) and must outlive the screen.
    explicit TelaCargas(Programa& ctx, AmbienteCargas* ambiente = nullptr, QWidget* pai = nullptr);
    ~TelaCargas() override;

    // Loading: the lists of clients, form-works and gauges, the result state, then the rows in order
    // with the calculation named by UltimoCalculo shown, in mode "Visualizar".
    void Carrega();

    // Opening and closing by the main window while no result panel hosts the screen: opening loads
    // the screen on its first use after a close and shows it (its MDI sub-window when it has one).
    void Abre() override;
    void Prepara() override;
    bool Carregada() const override { return carregada_; }
    // The record commands of the main window.
    void Fecha() override;
    void Inserindo() override;
    bool Alterando() override;
    void Excluindo() override;
    // true: validate and store (returns whether the save went through or the edit was given up; false
    // while the edit goes on); false: give the edit up.
    bool Gravando(bool gravar) override;
    // Before an insertion or alteration that changed something is dropped by a close: asks
    // "Descartar as alterações?"; true when there is nothing to lose or the user answers Sim.
    bool ConfirmaDescarte() override;
    long long NumeroRegistros() const override { return TotalCalculos; }
    bool TemRegistroMostrado() const override;
    std::function<void()> GuardaEstado() override;
    bool TemPilares() const override;
    bool TemVigas() const override;
    // The screen opens: its lists read the catalogues again, then the rows in order.
    void Ordena() override;
    shell::ControlesEdicao& Controles() override { return controles_; }

    // Reads the rows again in order, shows UltimoCalculo and returns to browsing.
    void OrdenarCalculos();
    // The rows read again in order (the recordset replaced once read), UltimoCalculo found among
    // them; raises what refused the read, the rows as they were.
    void LeCalculos();
    // The rows read shown from UltimoCalculo's, in mode "Visualizar".
    void MostraCalculosLidos();
    // Navigator buttons: 0 first, 1 previous, 2 next, 3 last.
    void Movimento_Click(int indice);
    bool ValidaDados();
    void DefineModoEdicao(const std::string& modo);

    // The lists that follow the catalogues: the form-works of boxes 3 and 4, and the available gauges
    // with the lists of boxes 11 and 14. Filled again when the screen opens and when a calculation is
    // inserted or altered (and by the editors while this screen is loaded). Only the lists change: the
    // boxes keep their texts and the chosen gauges stay chosen, a name or a gauge the catalogue no
    // longer holds among them.
    void PreencheListas();
    void PreencheFormas();
    void PreencheBitolas();
    // The chosen gauges as `Ferro1` and `Ferro2` give them (after a gauge change on a drawing).
    void MostraBitolasEscolhidas(double ferro1, double ferro2);
    // While browsing, the number boxes show the shown calculation's stored row as a run takes it (its
    // slope the beam form-work's, InclinacaoDoCalculo), each in its box's format: after a store, a run
    // or anything else that leaves the boxes behind the row. Only the display: no member is written
    // and no derived box is worked out again.
    void MostraValoresGuardados();

    // State of the record workflow.
    long long TotalCalculos = 0;
    long long PosicaoCalculo = 0;
    bool CalculoEmVisualizacao = false;
    // Code of the last failed check (-1 none, or the gauge check).
    int CodigoValidacao = -1;

    // Controls, by their names on the form.
    QTabWidget* Pasta = nullptr;
    std::array<QGroupBox*, 15> Pano{};
    std::array<CaixaEntrada*, 38> TextoC{};
    std::array<QListWidget*, 2> Lista{};
    std::array<QToolButton*, 4> Botao{};
    std::array<QRadioButton*, 4> OpcaoEstrutura{};
    std::array<QRadioButton*, 2> Ligacao{};
    QCheckBox* OpcaoBeiral = nullptr;
    QCheckBox* Parede = nullptr;
    QCheckBox* OpcaoModulo = nullptr;
    std::array<QPushButton*, 3> BotaoReferencia{};
    std::array<QLabel*, 4> Portico{};
    std::array<QLabel*, 6> Vento{};
    std::array<QToolButton*, 4> Movimento{};
    const ListasBitolas& Listas() const { return listas_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Layout (tela_cargas.cpp).
    void MontaPaginas();
    QWidget* MontaPagina0();
    QWidget* MontaPagina1();
    QWidget* MontaPagina2();
    QWidget* MontaPagina3();
    QWidget* MontaPainelVento();
    CaixaEntrada* CriaCaixa(int indice, QWidget* pai);
    void LinhaCaixa(QGridLayout* grade, int linha, int indice, QWidget* pai);
    void MontaNavegador();
    void DefineOrdemFoco();
    void LigaEventos();

    // Workflow (tela_cargas_fluxo.cpp).
    void MostraPosicao();
    // The counter and the navigation buttons from the position.
    void MostraContador();
    // A calculation's row as the screen shows it, read whole before a box changes.
    struct RegistroLido {
        CalculoAtualDados Linha;
        double Inclinacao = 0;
        std::vector<std::string> Bitolas;
    };
    // The current row loaded into CalculoAtual with what showing it reads (its beam's slope, the gauge
    // catalogue); a read refused gives CalculoAtual back as it was and raises.
    RegistroLido LeRegistro();
    void MostrarRegistro();
    void MostraRegistroLido(const RegistroLido& r);
    // Runs a step of showing a row; a piece that cannot be weighed leaves the row shown all the same
    // (the status bar tells it), any other failure is raised.
    void MesmoSemPeso(const std::function<void()>& passo);
    // The calculation a command acts on is the one shown: the cursor put on it by its code. False,
    // said in words (`nadaFeito` says what was not done), when it is not among the rows read.
    bool NoCalculoMostrado(const char* nadaFeito);
    void DadosLer();
    void LimparCampos();
    // Ends the edit and shows the calculations, read again unless `lidos` (the caller read them).
    void FechaEdicao(bool lidos);
    bool EmEdicao() const;
    // The user changed a box, an option or a gauge list during the insertion or alteration.
    void MarcaEditado();
    void PosicionaNavegador(bool visivel);
    bool NavegadorVisivel() const;
    void MostraListas();
    void TocaSom(int numero);

    // Handlers (tela_cargas_eventos.cpp).
    void TextoC_AlteraValor(int indice);
    void TextoC_AoEntrar(int indice);
    void TextoC_ListaObras(int indice);
    void TextoC_Recusado(int indice);
    // The program puts the focus into a box, showing its page first: what is typed next lands in
    // the box the user sees.
    void FocaCaixa(int indice);
    // With `recusaSobe`, a refusal of the disk or of another program's doing is let through, for the
    // step that reads it to end.
    void AtualizaPesoProprio(bool recusaSobe = false);
    void AtualizaInclinacaoDaViga();
    // The reads an alteration starts from (Alterando): false after a refusal told, with the boxes and
    // the calculation given back as they were shown.
    bool LeAlteracao();
    void FazendoContas();
    void CalculoTirante();
    // Runs `passo`, which works out box `derivada` after box `indice` changed (`antes`: the
    // calculation before the change). A step refused leaves no box claiming what is not so: a user's
    // change is undone, the box, its member and the edit as before; a fill of the screen has the
    // derived box emptied. The refusal is told in its own words, once per fill. False when refused.
    bool DerivaCaixa(int indice, int derivada, const CalculoAtualDados& antes, bool editadoAntes,
                     const std::function<void()>& passo);
    void OpcaoEstrutura_Click(int indice, bool valor);
    void Ligacao_Click();
    void OpcaoBeiral_Click(bool valor);
    void Parede_Click(bool valor);
    void OpcaoModulo_Click(bool valor);
    void BotaoReferencia_Click(int indice);
    void Botao_Click(int indice);
    void AplicaPainelVento(int estrutura, bool paredes);
    void MostraMenuContexto();

    Programa& ctx_;
    AmbienteCargas* ambiente_;
    AmbienteCargas semAmbiente_;
    ListasBitolas listas_;
    std::array<CaixaEntradaEdicao, 4> caixasNomes_;
    shell::ControlesEdicao controles_;
    QWidget* painelVento_ = nullptr;
    // Set while the program fills the screen from a row, the defaults or blanks.
    bool preenchendo_ = false;
    // Whether the fill under way has told a refused derived box already.
    bool falhaDitaNoPreenchimento_ = false;
    // Set while a box is given back its value, or a derived box emptied, after a refused step.
    bool desfazendo_ = false;
    // Set while the program moves the focus into a box (FocaCaixa).
    bool focandoCaixa_ = false;
    bool carregada_ = false;
    bool editado_ = false;
};

} // namespace vendrix
