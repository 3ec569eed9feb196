// The form-work editor "Cadastro de Pilares" / "Cadastro de Vigas": the form-works of one piece type,
// one at a time, as a sketch (main drawing), the figure of one cross-section (section drawing) and
// the entry boxes of four pages; the model-choice panel while a form-work is inserted. The record
// commands of the main window reach it as a record screen; the form-work store and the sketch
// drivers read its boxes as a form-work screen.
#pragma once

#include "cadengine/cad_api.h"
#include "catalogue/ambiente_catalogo.h"
#include "data/recusa_secao.h"
#include "data/tela_forma.h"
#include "dbengine/value.h"
#include "input/caixa_entrada.h"
#include "input/caixa_entrada_edicao.h"
#include "shell/modos_edicao.h"
#include "shell/servicos.h"
#include "shell/telas.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace vendrix {

namespace db {
class Recordset;
}
struct ModeloPadrao;
struct Programa;

class TelaElementos : public QWidget, public shell::TelaRegistros, public TelaForma {
    Q_OBJECT
public:
    // `ambiente` may be null and must outlive the screen.
    explicit TelaElementos(Programa& ctx, AmbienteCatalogo* ambiente = nullptr, QWidget* pai = nullptr);
    ~TelaElementos() override;

    // Load for the piece type of the program context (0 columns, 1 beams) and unload.
    void Carrega();
    void Descarrega();
    bool Carregada() const { return carregada_; }

    // Record screen.
    void Abre() override;
    void Fecha() override;
    void Inserindo() override;
    bool Alterando() override;
    void Excluindo() override;
    bool Gravando(bool gravar) override;
    // "Descartar as alterações?" before a pending insert (its model taken) or alteration that
    // changed something is given up by a close, Retornar or Esc; true when there is nothing to lose
    // or the user answers Sim.
    bool ConfirmaDescarte() override;
    long long NumeroRegistros() const override;
    std::function<void()> GuardaEstado() override;
    bool TemRegistroMostrado() const override;
    shell::ControlesEdicao& Controles() override { return controles_; }
    void GiraEsboco(double angulo) override;
    void RedesenhaPilar() override;

    // Browsing and display. The form-work shown is read whole before a box changes.
    void MostraDados();
    // One step: the form-work the button leads to is read, then shown with the cursor on it; refused,
    // it is told once and the form-work shown, its counter and the cursor stay.
    void Movimento_Click(int indice);
    // Draws the current row's sketch by its model; false when the model has no driver.
    bool DesenhaModelo();
    void FiguraVisivel(int n);
    void Butao_Clique(int indice);
    void LimparTextosSecao();
    void LimparElemento();
    // Model choice and defaults.
    void MostraDesenho();
    void Botao_Click(int indice);
    // Lays the new form-work's rows by the model ModeloAtual names (its Elementos row left in edit,
    // the insert's form-work and the current piece), then fills the boxes with the model's defaults.
    // A refusal of the rows raises with nothing laid and the boxes and the form-work state as they were.
    void MudandoSecao();
    std::string PastaModelos() const;
    int IndiceModelo = 0;
    // Section chooser and section boxes.
    void TextoS_AlteraSecao(int indice);
    // A section picked from the list as the user's step: the form-work shown is found again by its key
    // first (an edit's own form-work, by the edit). Gone, or the section's row gone, or a read refused,
    // it raises to the command's guard, which puts back the section shown before the pick.
    void EscolheSecao();
    // The section the list names, shown: its marks picked in the sketch, its row read into the boxes
    // and stored again as shown; an empty list text shows none. False when the section has no row.
    bool MostraSecaoDaLista();
    // Stores the dominant section and the derived sections and draws the piece again (while editing).
    void Redesenha();
    // While a form-work is inserted or altered and the user changes what its derived sections are
    // worked out from (a measure or the dominant section, once its box is left; a section, as it is
    // typed into), they are stored again at once and the section shown shows the measures it follows
    // as stored: no box holds a value the store would replace. Nothing is done while the program
    // fills the boxes. The dominant section's type is not followed as it is chosen: the arrows step
    // through the types, and a type passed on the way (a double T on the way from a T to a
    // rectangle) would leave its shape in sections the rectangle does not write; the store and the
    // redraw follow the type chosen. A section they would leave with a measure no form-work takes or
    // without area (RecusaSecoesForma) stores nothing: the refusal is returned.
    std::optional<RecusaSecao> SegueSecoes();
    // The same, a failure said with its cause (the boxes keep the edit for Gravar), a refusal in its
    // words (once while it stays the same).
    void SegueSecoesAvisando();

    // Form-work screen (what the store and the sketches read).
    std::string TextoP(int indice) const override;
    std::string TextoT(int indice) const override;
    std::string TextoD(int indice) const override;
    void DefineValorD(int indice, double valor) override;
    std::string TextoS(int indice) const override;
    void DefineTextoS(int indice, const std::string& texto) override;
    void LimpaListaSecoes() override;
    void AdicionaListaSecoes(const std::string& rotulo) override;
    std::string TextoJ(int indice) const override;
    void DefineTextoJ(int indice, const std::string& texto) override;
    int Pagina() const override;
    void DefinePagina(int pagina) override;
    int FiguraSecaoVisivel() const override;
    int ProcuraNaLista(const std::string& texto) const override;
    void AdicionaNaLista(const std::string& texto) override;
    void RemoveDaLista(int posicao) override;
    bool EscolhaModeloAberta() const override;
    void FocaBotaoModelo() override;
    void MostraAbaNome() override;
    void FechaEscolhaModelo() override;
    void ColocaAtualiza(bool mostrar) override;
    void Navegar(bool mostrar) override;
    void Editando(bool ligar) override;
    void OrdenarElementos() override;
    bool LeFormas() override;
    void Gravou(const std::string& feito) override;
    void MostraNumero() override;
    void MostraRegistro(const std::string& texto) override;
    void DefineModoEdicao(const std::string& modo) override;
    void VerBarra(int barra) override;
    bool ValidaDados() override;

    // Controls, by their names on the form.
    QTabWidget* Pasta = nullptr;
    std::array<CaixaEntrada*, 19> CaixaP{};
    std::array<CaixaEntrada*, 10> CaixaS{};
    std::array<CaixaEntrada*, 3> CaixaJ{};
    std::array<CaixaEntrada*, 8> CaixaT{};
    std::array<CaixaEntrada*, 4> CaixaD{};
    std::array<QLabel*, 8> RotNome{};
    std::array<QLabel*, 8> RotMed{};
    std::array<QLabel*, 4> FiguraSecao{}; // 1..3
    std::array<QToolButton*, 2> Butao{};
    std::array<QGroupBox*, 5> Medidas{};
    QCheckBox* Edicao = nullptr;
    // Under the section boxes: which measures of the section shown are set elsewhere, and where.
    QLabel* RotSeguidas = nullptr;
    // Under them: a measure typed that the section shown did not take, and why.
    QLabel* RotRecusaSecao = nullptr;
    // Under the measure boxes: measures typed that leave the form-work a part without length.
    QLabel* RotRecusaMedidas = nullptr;
    std::array<QToolButton*, 4> Movimento{};
    QPushButton* BotaoRedesenho = nullptr;
    QFrame* Prancha = nullptr;
    QLabel* Rotulo = nullptr;
    std::array<QPushButton*, 3> Botao{};
    QWidget* VistaDesenho = nullptr; // the sketch's CAD window
    QWidget* VistaSecao = nullptr;   // the section figure's CAD window

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Layout (tela_elementos.cpp).
    void Monta();
    QWidget* MontaPagina0();
    QWidget* MontaPagina1();
    QWidget* MontaPagina2();
    QWidget* MontaPagina3();
    void MontaPrancha();
    CaixaEntrada* CriaCaixa(const QString& nome, int indice, TipoDado tipo, QWidget* pai);
    void PosicionaVistas();
    void TocaSom(int n);
    void EscolheModelo();
    // A form-work as the screen shows it: its row and what it lacks of the rows its model lays, in
    // words (empty when it holds them all).
    struct FormaLida {
        std::vector<std::string> Campos;
        std::vector<db::Value> Linha;
        std::string Falta;
        // The field of that name, the letter case aside.
        const db::Value& Campo(const char* nome) const;
    };
    FormaLida LeForma() const;
    FormaLida LeForma(const db::Recordset& rs) const;
    void MostraForma(const FormaLida& forma);
    // The counter and the navigation buttons from the position.
    void MostraContador();
    // The rows of a new form-work of model `m` in one transaction; its code. Refused, nothing is
    // laid, no recordset keeps an edit, and the failure is raised.
    std::int32_t LancaLinhasModelo(const ModeloPadrao& m);
    // The form-works of the piece type TipoPecaAtual, by name.
    static std::unique_ptr<db::Recordset> FormasDoTipo(Programa& ctx);
    void DesenhaModeloAtual(CadHandle desenho, CadHandle janela);
    // Stores the section named in the label box from the nine section boxes, draws its figure on
    // the section drawing and shows its properties; boxes the row cannot take are refused (GravarSecao).
    std::optional<RecusaSecao> GravaSecaoMostrada();
    // A step of an open edit that stores sections, aimed at the edit's own form-work whatever another
    // step left as the current piece; false (said) when that form-work is no longer one of its type.
    bool MiraEdicao();
    // The section shown as its row stands: the current section, its figure and its properties.
    void MostraSecaoGravada();
    // A measure typed into section box `indice` that its row did not take (`recusa`): the typed text
    // stays for the typing to go on, the figure and the properties show the row, and the line under
    // the boxes says so. Without a refusal everything typed was taken and the line is emptied.
    void DefineRecusaSecao(int indice, const std::optional<RecusaSecao>& recusa);
    // While a form-work is inserted or altered, RotRecusaMedidas says the measures typed that the
    // store would refuse for leaving a part without length (RecusaSemComprimento); emptied otherwise.
    void DizMedidasSemComprimento();
    // The box holding a measure not taken is left: it shows the row's measure again.
    void DeixaCaixaRecusada();
    // The first section box that holds no number (emptied on the way to another value); 0 for none.
    int CaixaSecaoSemNumero() const;
    // The section boxes accept typing where the row shown may be edited and the store keeps the
    // measure from them, with the dominant section whose picture is shown and M02 as typed; the
    // others are read-only boxes, and look it. RotSeguidas says where they are set. Nothing
    // changes while no section is shown.
    void DefineEdicaoSecao();
    // The derived sections written from the boxes, then `mais`, with the withdrawal of the results
    // worked out with the form-work `codigo` as it was, in one transaction (or the caller's). A
    // section they would leave that cannot be stored (RecusasSecoesForma), where it could before,
    // stores nothing, `mais` included: the refusal is returned and the caller's transaction must not
    // be confirmed.
    std::optional<RecusaSecao> GravaSecoesDerivadas(std::int32_t codigo, const std::function<void()>& mais = {});
    // Hands the events of both drawings to the section probe and the cut-mark choice
    // (tela_elementos_eventos.cpp); Descarrega takes them back.
    void RegistraEventos();
    // The texts of the boxes the user edits and the dominant section's picture: what tells whether
    // an insert or alteration changed anything.
    std::vector<QString> TextosEdicao() const;

    Programa& ctx_;
    AmbienteCatalogo* ambiente_;
    AmbienteCatalogo semAmbiente_;
    shell::ControlesEdicao controles_;
    std::array<CaixaEntradaEdicao, 19> edicaoP_;
    std::array<CaixaEntradaEdicao, 10> edicaoS_;
    std::array<CaixaEntradaEdicao, 3> edicaoJ_;
    std::array<CaixaEntradaEdicao, 4> edicaoD_;
    bool carregada_ = false;
    bool telaDesenhoAnterior_ = false;
    // The model picture shown and loaded, which OK takes; empty when none is.
    std::string modeloCarregado_;
    // The section whose boxes are shown; 0 when none is.
    int numeroSecaoAtual_ = 0;
    // The Mexivel of the section shown.
    bool secaoMexivel_ = false;
    // The program fills the boxes (a model's defaults, the values a redraw stored): the derived
    // sections do not follow each box.
    bool preenchendo_ = false;
    // A measure or the dominant section changed since the derived sections last followed them.
    bool medidaMudou_ = false;
    // The section box holding a measure its row did not take (0 none), and why.
    int caixaRecusada_ = 0;
    std::optional<RecusaSecao> recusaSecao_;
    // The last refusal of the derived sections said as a box was left: not said again.
    std::string recusaSeguidas_;
    shell::EdicaoEmCurso edicao_;
    // The form-work shown, by its key (none while the boxes show none).
    ChaveForma chave_;
    // What LeFormas read ahead for the end of an edit, shown by OrdenarElementos and MostraDados.
    std::unique_ptr<db::Recordset> formasLidas_;
    std::optional<FormaLida> formaLida_;
    std::int32_t posicaoLida_ = 0;
    // The words for a form-work shown that lacks sections or segments its model lays (a repair lost
    // them); empty when it has them all, or while a new one is inserted.
    std::string semSecoes_;
};

} // namespace vendrix
