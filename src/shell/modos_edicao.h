// Edit modes of the record screens: browsing ("Visualizar"), inserting ("Inserir") and altering
// ("Alterar") lock and unlock the screen's boxes and frames.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QWidget;

namespace vendrix::shell {

// An entry box as the edit modes see it.
class CaixaEdicao {
public:
    virtual ~CaixaEdicao() = default;
    virtual void DefineTexto(const QString& texto) = 0;
    // A box whose editing is not allowed still takes the focus.
    virtual void PermiteEdicao(bool permite) = 0;
    // 1 presents the value for reading, 2 is the style of a box that offers a drop-down list.
    virtual void DefineEstilo(int estilo) = 0;
    virtual void Foca() = 0;
};

// The usual boxes: a line edit or a combo box (its text is its edit text).
class CaixaWidget : public CaixaEdicao {
public:
    explicit CaixaWidget(QLineEdit* linha) : linha_(linha) {}
    explicit CaixaWidget(QComboBox* combo) : combo_(combo) {}
    void DefineTexto(const QString& texto) override;
    void PermiteEdicao(bool permite) override;
    void DefineEstilo(int estilo) override;
    void Foca() override;

private:
    QLineEdit* linha_ = nullptr;
    QComboBox* combo_ = nullptr;
};

// The controls that the modes touch on each screen; a screen fills the part that is its own.
struct ControlesEdicao {
    // Form-work editor.
    std::array<CaixaEdicao*, 19> TextoP{}; // name, then the measures M01..M18
    std::array<CaixaEdicao*, 10> TextoS{}; // the current cross-section
    std::array<CaixaEdicao*, 3> TextoJ{};  // computed section properties
    std::array<CaixaEdicao*, 4> TextoD{};  // recess spacing, rib thickness, piece weight, model
    std::array<QWidget*, 4> Medidas{};     // frames of the measure and section boxes
    QWidget* Rotulo = nullptr;             // label of the model choice
    std::array<QWidget*, 3> Botao{};       // previous model, next model, OK
    QWidget* Pasta = nullptr;              // tab control, under which the navigation buttons go
    std::array<QWidget*, 4> Movimento{};   // navigation buttons
    // Gauge editor: the frame of the three gauge boxes.
    QWidget* Pano = nullptr;
    // Calculation screen: the client, work, column and beam boxes, and the fifteen input frames.
    std::array<CaixaEdicao*, 4> NomesCargas{};
    std::array<QWidget*, 15> PanosCargas{};
};

enum class ModoEdicao { Visualizar, Inserir, Alterar };
// Exact match of the three mode texts; anything else is no mode.
std::optional<ModoEdicao> ModoDeTexto(const std::string& modo);

// The steps of each screen. A control the screen did not provide raises error 91.
void AplicaModoElementos(ControlesEdicao& c, ModoEdicao modo);
void AplicaModoFerragem(ControlesEdicao& c, ModoEdicao modo);
void AplicaModoCargas(ControlesEdicao& c, ModoEdicao modo);

} // namespace vendrix::shell
