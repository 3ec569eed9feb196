#include "results/muda_bitola.h"

#include "base/numeros.h"
#include "shell/dialogos_qt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace vendrix {

namespace {

QString Texto(double bitola) { return QString::fromStdString(TextoNumero(bitola)); }

} // namespace

MudaBitola::MudaBitola(EscolhaBitola& escolha, std::vector<double> bitolas, QWidget* pai)
    : QDialog(pai), escolha_(escolha), bitolas_(std::move(bitolas)) {
    setObjectName(QStringLiteral("MudaBitola"));
    setModal(true);
    Combo = new QComboBox(this);
    Combo->setObjectName(QStringLiteral("Combo"));
    Combo->setEditable(true);
    Combo->setInsertPolicy(QComboBox::NoInsert);
    Rotulo[0] = new QLabel(this);
    Rotulo[1] = new QLabel(QStringLiteral("mm."), this);
    Comando[0] = new QPushButton(QStringLiteral("OK"), this);
    Comando[1] = new QPushButton(this);
    Comando[0]->setDefault(true);
    auto* grade = new QGridLayout(this);
    grade->addWidget(Rotulo[0], 0, 0);
    grade->addWidget(Combo, 0, 1);
    grade->addWidget(Rotulo[1], 0, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Comando[0]);
    botoes->addWidget(Comando[1]);
    grade->addLayout(botoes, 1, 0, 1, 3);
    for (int i = 0; i < 2; ++i) connect(Comando[i], &QPushButton::clicked, this, [this, i] { Comando_Click(i); });
    Form_Load();
}

void MudaBitola::Form_Load() {
    setWindowTitle(QString::fromStdString(escolha_.TituloBitola));
    // The caption names the bar ("Bitola do ferro secundário"): wider than the box and buttons.
    setMinimumWidth(shell::LarguraParaTitulo(windowTitle()));
    Comando[1]->setText(QStringLiteral("Cancelar"));
    Rotulo[0]->setText(QString::fromStdString(escolha_.NomeBitola));
    Combo->clear();
    for (double b : bitolas_) Combo->addItem(Texto(b));
    escolha_.Sinalizador = false;
    Combo->setEditText(Texto(escolha_.BitolaEscolhida));
}

void MudaBitola::Comando_Click(int indice) {
    if (indice == 0) {
        // A typed text that is no number, or a gauge the catalogue lacks, changes nothing.
        double bitola = 0;
        const bool valida = TextoParaNumero(Combo->currentText().toStdString(), bitola) &&
                            std::find(bitolas_.begin(), bitolas_.end(), bitola) != bitolas_.end();
        escolha_.BitolaEscolhida = valida ? bitola : 0;
        escolha_.Sinalizador = valida;
    } else {
        escolha_.BitolaEscolhida = 0;
    }
    accept();
}

void MudaBitola::Escolhe(EscolhaBitola& escolha, std::vector<double> bitolas, QWidget* pai) {
    MudaBitola dialogo(escolha, std::move(bitolas), pai);
    dialogo.exec();
}

} // namespace vendrix
