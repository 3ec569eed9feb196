// The bar-gauge editor "Cadastro de Bitolas de Aço": one gauge of the catalogue at a time, the gauges
// in order of diameter, with the record commands of the main window. Stores refuse a diameter that
// is already in the catalogue (after a question) and a changed diameter still in use; deletes refuse
// a gauge in use. Every change refills the calculation screen's gauge lists when it is open.
#pragma once

#include "catalogue/ambiente_catalogo.h"
#include "input/caixa_entrada.h"
#include "shell/modos_edicao.h"
#include "shell/servicos.h"
#include "shell/telas.h"

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QToolButton;

namespace vendrix {

namespace db {
class Recordset;
}

struct Programa;

class TelaFerragem : public QWidget, public shell::TelaRegistros {
    Q_OBJECT
public:
    // `ambiente` may be null and must outlive the screen.
    explicit TelaFerragem(Programa& ctx, AmbienteCatalogo* ambiente = nullptr, QWidget* pai = nullptr);
    ~TelaFerragem() override;

    // Load: caption, tools, the catalogue read with the gauge lists refilled.
    void Carrega();
    void Abre() override;
    void Fecha() override;
    void Inserindo() override;
    bool Alterando() override;
    void Excluindo() override;
    // true: validate and store; returns whether the edit ended (stored, or given up by the answer
    // to the duplicate question). false: discard the edit.
    bool Gravando(bool validar) override;
    // "Descartar as alterações?" before an insert or alteration that changed a box is given up by a
    // close, Retornar or Esc; true when there is nothing to lose or the user answers Sim.
    bool ConfirmaDescarte() override;
    long long NumeroRegistros() const override { return numeroRegistros_; }
    bool TemRegistroMostrado() const override { return CodigoFerroAtual != 0; }
    std::function<void()> GuardaEstado() override;
    shell::ControlesEdicao& Controles() override { return controles_; }

    // The gauges read again in order and shown; a read refused is told once and leaves the gauges
    // shown as they were.
    void OrdenarFerros();
    // The current gauge shown, read before the counter or a box changes.
    void MostrarRegistro();
    // One step: the gauge the button leads to is read, then shown with the cursor on it; refused, it
    // is told once and the gauge shown, its counter and the cursor stay.
    void Movimento_Click(int indice);
    bool ValidaDados();

    long long PosicaoRegistro() const { return posicaoRegistro_; }
    long long CodigoFerroAtual = 0;
    bool RecarregarListas = false;
    std::string NomeAnterior;

    QWidget* PainelAco = nullptr;
    QLabel* Titulo = nullptr;
    QFrame* Pano = nullptr;
    std::array<CaixaEntrada*, 3> TextoB{};
    std::array<QToolButton*, 4> Movimento{};

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // A gauge as its row holds it, read before a box shows it.
    struct FerroLido {
        long long Codigo = 0;
        std::array<QString, 3> Textos;
    };
    static FerroLido LeFerro(const db::Recordset& rs);
    // The counter and the buttons from the position, and the gauge in the boxes (none: empty boxes).
    void MostraFerro(const FerroLido* ferro);
    // Puts the cursor on the gauge shown, which a command acts on; false, said in words (`nadaFeito`
    // says what was not done), when it is not among the gauges read.
    bool NoFerroMostrado(const char* nadaFeito);
    void Monta();
    // The gauges read in order into TabFerragem, which keeps the rows it held until the new ones are
    // read; raises what refused the read.
    void LeFerros();
    // The gauges shown from TabFerragem (`lidos`: read anew): the lists, the position, the row, the
    // mode of browsing.
    void MostraFerros(bool lidos);
    // After a commit: the gauges read again and shown; a read refused is said with `feito`, what was
    // stored, and the screen shows what it showed.
    void MostraFerrosAposGravar(const char* feito);
    // What the delete of gauge `codigo` found inside its transaction: the gauge gone, or in use (said
    // in words), and then nothing deleted; else it is deleted and committed.
    struct ExclusaoFerro {
        bool Perdida = false;
        std::string Uso;
    };
    ExclusaoFerro ExcluiFerro(long long codigo);
    void PosicionaNavegador(bool visivel);
    void DefineModoEdicao(const std::string& modo);
    void TocaSom(int n);
    // The duplicate question; true when the edit goes on (Yes).
    bool PerguntaExistente();
    void LimpaCaixas();
    // The three boxes' texts, which tell whether an edit changed anything.
    std::vector<QString> TextosEdicao() const;

    Programa& ctx_;
    AmbienteCatalogo* ambiente_;
    AmbienteCatalogo semAmbiente_;
    shell::ControlesEdicao controles_;
    long long numeroRegistros_ = 0;
    long long posicaoRegistro_ = 0;
    bool carregada_ = false;
    // An insert or alteration under way (the shared flags outlive the store).
    shell::EdicaoEmCurso edicao_;
};

} // namespace vendrix
