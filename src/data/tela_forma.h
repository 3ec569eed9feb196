// What the form-work routines need of the form-work screen: its entry boxes, the section picture shown,
// the name list and the few panel and toolbar changes that end an edit. The form-work editor
// implements it; tests use a simple fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vendrix {

// The form-work a screen shows, by its key, kept from the moment it is shown: a command finds that row
// again by it and acts only while the row is still that form-work. Code 0: none shown.
struct ChaveForma {
    std::int32_t Codigo = 0;
    std::string Nome;
    std::int16_t Tipo = 0;
};

class TelaForma {
public:
    virtual ~TelaForma() = default;

    // Entry boxes: TextoP(0) the name, TextoP(1..18) the measures M01..M18; TextoT(0..7) the section
    // measures B1..B4, d1..d4; TextoD(0) spacing, (1) rib, (2) the piece's weight; TextoS(0) the
    // section label, TextoS(1..9) its H, B1, B2, Bw, Hi1, Hi2, Ang1, Ang2, Ang3.
    virtual std::string TextoP(int indice) const = 0;
    virtual std::string TextoT(int indice) const = 0;
    virtual std::string TextoD(int indice) const = 0;
    // A number written into TextoD(indice), shown as that box shows numbers (the weight box in whole
    // kilograms).
    virtual void DefineValorD(int indice, double valor) = 0;
    virtual std::string TextoS(int indice) const = 0;
    virtual void DefineTextoS(int indice, const std::string& texto) = 0;
    // The drop-down list of TextoS(0): the labels of the section-cut marks of the sketch shown,
    // in drawing order.
    virtual void LimpaListaSecoes() = 0;
    virtual void AdicionaListaSecoes(const std::string& rotulo) = 0;
    // Property boxes TextoJ(0..2): second moment of area, area and centroid depth of the section shown.
    virtual std::string TextoJ(int indice) const = 0;
    virtual void DefineTextoJ(int indice, const std::string& texto) = 0;
    // The page of the tab set shown (0 the name and measures).
    virtual int Pagina() const = 0;
    virtual void DefinePagina(int pagina) = 0;

    // Index (from 1) of the first visible section picture, that is the section type shown; 0 when
    // none is visible.
    virtual int FiguraSecaoVisivel() const = 0;

    // The drop-down list of the name box: a position greater than 0 when the text is listed (the
    // position its removal accepts), 0 when not.
    virtual int ProcuraNaLista(const std::string& texto) const = 0;
    virtual void AdicionaNaLista(const std::string& texto) = 0;
    virtual void RemoveDaLista(int posicao) = 0;

    // The model choice is still open (its panel visible with its OK button enabled).
    virtual bool EscolhaModeloAberta() const = 0;
    virtual void FocaBotaoModelo() = 0;
    // Shows the tab of the name box and puts the focus in it.
    virtual void MostraAbaNome() = 0;
    // Hides the model-choice panel and shows the tab set.
    virtual void FechaEscolhaModelo() = 0;

    virtual void ColocaAtualiza(bool mostrar) = 0; // the redraw button
    virtual void Navegar(bool mostrar) = 0;        // the navigation buttons
    virtual void Editando(bool ligar) = 0;
    virtual void OrdenarElementos() = 0;           // re-reads the list, CodigoPecaAtual current
    // Reads, before anything on the screen changes, the form-works of its piece type and the one it is
    // to show when an edit ends (the one it showed before the edit, the first when that one is gone),
    // raising what refused a read; OrdenarElementos and MostraNumero then show what it read, reading
    // nothing more. False when the screen reads nothing ahead (they then read as they show).
    virtual bool LeFormas() { return false; }
    // The end of the edit committed what `feito` says: a failure met after it is said with it.
    virtual void Gravou(const std::string& feito) { (void)feito; }
    virtual void MostraNumero() = 0;               // "Registro " position/count
    virtual void MostraRegistro(const std::string& texto) = 0; // third panel of the status bar
    virtual void DefineModoEdicao(const std::string& modo) = 0;
    virtual void VerBarra(int barra) = 0;

    // The validation of the screen's input; shows its own message and sets DadosValidos.
    virtual bool ValidaDados() = 0;
};

// The number in a box as the screen reads it (the locale's decimal comma or a point); no value when
// the text is not a number.
std::optional<double> ValorCaixa(const std::string& texto);

} // namespace vendrix
