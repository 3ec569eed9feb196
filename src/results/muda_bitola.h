// The gauge dialog of a bar clicked on a reinforcement drawing: the catalogue's gauges in a box that
// also takes a typed gauge, OK and "Cancelar".
#pragma once

#include "results/mudanca_bitola.h"

#include <QDialog>

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace vendrix {

class MudaBitola : public QDialog {
    Q_OBJECT
public:
    // `escolha` brings the caption, the label and the current gauge, and takes the answer back; it
    // must outlive the dialog. `bitolas` are the catalogue's gauges in order.
    MudaBitola(EscolhaBitola& escolha, std::vector<double> bitolas, QWidget* pai = nullptr);

    void Form_Load();
    // 0 OK: the box's gauge, when it is a catalogue gauge, is the answer; 1 "Cancelar": no gauge.
    void Comando_Click(int indice);

    // Shows the dialog modally over `pai` and leaves the answer in `escolha`.
    static void Escolhe(EscolhaBitola& escolha, std::vector<double> bitolas, QWidget* pai);

    QComboBox* Combo = nullptr;
    std::array<QLabel*, 2> Rotulo{}; // the gauge's name, the unit
    std::array<QPushButton*, 2> Comando{};

private:
    EscolhaBitola& escolha_;
    std::vector<double> bitolas_;
};

} // namespace vendrix
