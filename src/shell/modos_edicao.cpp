#include "shell/modos_edicao.h"

#include "shell/servicos.h"

#include "base/erro.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

namespace vendrix::shell {

namespace {

constexpr int kObjetoNaoDefinido = 91;

template <class T>
T& Controle(T* p) {
    if (!p) throw ErroExecucao(kObjetoNaoDefinido, "Variável de objeto ou variável do bloco With não definida");
    return *p;
}

} // namespace

void CaixaWidget::DefineTexto(const QString& texto) {
    if (linha_) linha_->setText(texto);
    if (combo_) combo_->setEditText(texto);
}

void CaixaWidget::PermiteEdicao(bool permite) {
    if (linha_) linha_->setReadOnly(!permite);
    if (combo_ && combo_->lineEdit()) combo_->lineEdit()->setReadOnly(!permite);
}

void CaixaWidget::DefineEstilo(int estilo) {
    QWidget* w = linha_ ? static_cast<QWidget*>(linha_) : static_cast<QWidget*>(combo_);
    w->setProperty("estilo", estilo);
    // Style 1 reads as plain text; style 2 shows the frame of a box with a list.
    if (linha_) linha_->setFrame(estilo == 2);
    if (combo_) combo_->setFrame(estilo == 2);
}

void CaixaWidget::Foca() {
    if (linha_) linha_->setFocus();
    if (combo_) combo_->setFocus();
}

std::optional<ModoEdicao> ModoDeTexto(const std::string& modo) {
    if (modo == "Visualizar") return ModoEdicao::Visualizar;
    if (modo == "Inserir") return ModoEdicao::Inserir;
    if (modo == "Alterar") return ModoEdicao::Alterar;
    return std::nullopt;
}

void AplicaModoElementos(ControlesEdicao& c, ModoEdicao modo) {
    switch (modo) {
    case ModoEdicao::Visualizar:
        Controle(c.TextoP[0]).DefineEstilo(1);
        Controle(c.TextoP[0]).PermiteEdicao(false);
        for (auto* m : c.Medidas) Controle(m).setEnabled(false);
        for (auto* d : c.TextoD) Controle(d).PermiteEdicao(false);
        Controle(c.TextoP[0]).Foca();
        break;
    case ModoEdicao::Inserir:
        Controle(c.Rotulo).setVisible(true);
        for (auto* b : c.Botao) Controle(b).setVisible(true);
        Controle(c.TextoP[0]).DefineEstilo(2);
        for (auto* m : c.Medidas) Controle(m).setEnabled(true);
        for (auto* p : c.TextoP) {
            Controle(p).DefineTexto({});
            p->PermiteEdicao(false);
        }
        for (auto* s : c.TextoS) {
            Controle(s).DefineTexto({});
            s->PermiteEdicao(false);
        }
        for (auto* j : c.TextoJ) Controle(j).DefineTexto({});
        for (auto* d : c.TextoD) Controle(d).DefineTexto({});
        PosicionarMovimento(c.Movimento, &Controle(c.Pasta), false);
        for (int i = 0; i < 2; ++i) Controle(c.TextoD[static_cast<std::size_t>(i)]).PermiteEdicao(true);
        break;
    case ModoEdicao::Alterar:
        Controle(c.TextoP[0]).DefineEstilo(2);
        Controle(c.TextoP[0]).PermiteEdicao(true);
        for (auto* m : c.Medidas) Controle(m).setEnabled(true);
        PosicionarMovimento(c.Movimento, &Controle(c.Pasta), false);
        for (int i = 0; i < 2; ++i) Controle(c.TextoD[static_cast<std::size_t>(i)]).PermiteEdicao(true);
        break;
    }
}

void AplicaModoFerragem(ControlesEdicao& c, ModoEdicao modo) {
    Controle(c.Pano).setEnabled(modo != ModoEdicao::Visualizar);
}

void AplicaModoCargas(ControlesEdicao& c, ModoEdicao modo) {
    const bool edicao = modo != ModoEdicao::Visualizar;
    for (auto* n : c.NomesCargas) Controle(n).DefineEstilo(edicao ? 2 : 1);
    for (auto* p : c.PanosCargas) Controle(p).setEnabled(edicao);
}

} // namespace vendrix::shell
