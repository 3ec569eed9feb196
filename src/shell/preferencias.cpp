#include "shell/preferencias.h"

#include "shell/configuracoes.h"

#include "base/contexto.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vendrix::shell {

Preferencias::Preferencias(Configuracoes& cfg, Booleano16& somLigado, Sons* sons, QWidget* pai)
    : QDialog(pai), cfg_(cfg), somLigado_(somLigado), sons_(sons) {
    setWindowTitle(QStringLiteral("Opções de Uso"));
    setObjectName(QStringLiteral("Preferencias"));
    checar_[0] = new QCheckBox(QStringLiteral("Dicas do Dia - Mostrar ao Iniciar"));
    checar_[1] = new QCheckBox(QStringLiteral("Atualizações - Verificar ao Iniciar"));
    checar_[2] = new QCheckBox(QStringLiteral("Habilitar Som - Cliques nos botões"));
    ok_ = new QPushButton(QStringLiteral("OK"));
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"));
    ok_->setDefault(true);

    auto* quadro = new QGroupBox;
    auto* opcoes = new QVBoxLayout(quadro);
    for (auto* c : checar_) opcoes->addWidget(c);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar_);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(quadro);
    tudo->addLayout(botoes);

    // A tip option never stored shows what start-up does with it: the tips are shown.
    checar_[0]->setChecked(cfg_.LeBooleano(Grupo::Usuario, Chave::DicaSetada, true));
    checar_[1]->setChecked(cfg_.LeBooleano(Grupo::Usuario, Chave::Atualizacao, false));
    checar_[2]->setChecked(cfg_.LeBooleano(Grupo::Usuario, Chave::SomNoPrograma, true));

    connect(ok_, &QPushButton::clicked, this, &Preferencias::Ok);
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        if (sons_) sons_->TocaSom(8);
        reject();
    });
}

void Preferencias::Ok() {
    if (sons_) sons_->TocaSom(8);
    cfg_.GravaBooleano(Grupo::Usuario, Chave::DicaSetada, checar_[0]->isChecked());
    cfg_.GravaBooleano(Grupo::Usuario, Chave::Atualizacao, checar_[1]->isChecked());
    cfg_.GravaBooleano(Grupo::Usuario, Chave::SomNoPrograma, checar_[2]->isChecked());
    somLigado_ = ParaBooleano16(checar_[2]->isChecked());
    accept();
}

} // namespace vendrix::shell
