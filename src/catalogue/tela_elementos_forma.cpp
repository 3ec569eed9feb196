// The form-work editor as the form-work store and the sketch drivers see it: its boxes, lists,
// pages and the panel and toolbar changes that end an edit.
#include "catalogue/tela_elementos.h"

#include "data/medidas_forma.h"
#include "data/programa.h"
#include "shell/servicos.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace vendrix {

namespace {
// Converts the box's QString to a UTF-8 std::string, which is the form the store and the sketch
// code take.
std::string Texto(const CaixaEntrada* c) { return c->Texto().toStdString(); }
template <std::size_t N>
CaixaEntrada* Caixa(const std::array<CaixaEntrada*, N>& caixas, int indice) {
    // std::array::at makes an index outside the array throw std::out_of_range instead of reaching
    // past the boxes.
    return caixas.at(static_cast<std::size_t>(indice));
}
} // namespace

std::string TelaElementos::TextoP(int indice) const { return Texto(Caixa(CaixaP, indice)); }
std::string TelaElementos::TextoT(int indice) const { return Texto(Caixa(CaixaT, indice)); }
std::string TelaElementos::TextoD(int indice) const { return Texto(Caixa(CaixaD, indice)); }
void TelaElementos::DefineValorD(int indice, double valor) { Caixa(CaixaD, indice)->DefineValor(valor); }
std::string TelaElementos::TextoS(int indice) const { return Texto(Caixa(CaixaS, indice)); }
void TelaElementos::DefineTextoS(int indice, const std::string& texto) {
    Caixa(CaixaS, indice)->DefineTexto(QString::fromStdString(texto));
}
// The section chooser is box 0 of the section boxes, and its list holds the section labels.
void TelaElementos::LimpaListaSecoes() { CaixaS[0]->LimpaLista(); }
void TelaElementos::AdicionaListaSecoes(const std::string& rotulo) {
    CaixaS[0]->AdicionaItem(QString::fromStdString(rotulo));
}
std::string TelaElementos::TextoJ(int indice) const { return Texto(Caixa(CaixaJ, indice)); }
void TelaElementos::DefineTextoJ(int indice, const std::string& texto) {
    Caixa(CaixaJ, indice)->DefineTexto(QString::fromStdString(texto));
}
int TelaElementos::Pagina() const { return Pasta->currentIndex(); }
void TelaElementos::DefinePagina(int pagina) { Pasta->setCurrentIndex(pagina); }

int TelaElementos::ProcuraNaLista(const std::string& texto) const {
    return CaixaP[0]->ProcuraNaLista(QString::fromStdString(texto));
}
void TelaElementos::AdicionaNaLista(const std::string& texto) { CaixaP[0]->AdicionaItem(QString::fromStdString(texto)); }
// The position is 1-based, and one below 1 or above the item count changes nothing. The list is
// rebuilt from a copy without that item: for items {A, B, C} and position 2, removeAt(1) leaves
// {A, C}, and those are added back in order.
void TelaElementos::RemoveDaLista(int posicao) {
    QStringList itens = CaixaP[0]->Itens();
    if (posicao < 1 || posicao > itens.size()) return;
    itens.removeAt(posicao - 1);
    CaixaP[0]->LimpaLista();
    for (const auto& item : itens) CaixaP[0]->AdicionaItem(item);
}

// Reports the model choice as open only while the model board is shown and its button can be
// pressed.
bool TelaElementos::EscolhaModeloAberta() const { return !Prancha->isHidden() && Botao[2]->isEnabled(); }
void TelaElementos::FocaBotaoModelo() { Botao[2]->setFocus(); }
void TelaElementos::MostraAbaNome() {
    Pasta->setCurrentIndex(0);
    CaixaP[0]->setFocus();
}
void TelaElementos::FechaEscolhaModelo() {
    Prancha->hide();
    Pasta->show();
}

// Lays the redraw button over the last navigation button, 5 px lower and 5 px taller. It is raised
// only when shown, so that it covers that button.
void TelaElementos::ColocaAtualiza(bool mostrar) {
    const QRect ultimo = Movimento[3]->geometry();
    BotaoRedesenho->setGeometry(ultimo.left(), ultimo.top() + 5, ultimo.width(), ultimo.height() + 5);
    BotaoRedesenho->setVisible(mostrar);
    if (mostrar) BotaoRedesenho->raise();
}

void TelaElementos::Navegar(bool mostrar) {
    shell::PosicionarMovimento({Movimento[0], Movimento[1], Movimento[2], Movimento[3]}, Pasta, mostrar);
}

// While editing, the navigation buttons hide and the model board shows and comes to the front.
// Ending the edit does the reverse.
void TelaElementos::Editando(bool ligar) {
    Navegar(!ligar);
    Prancha->setVisible(ligar);
    if (ligar) Prancha->raise();
}

void TelaElementos::MostraRegistro(const std::string& texto) { ambiente_->DefineContador(texto); }

void TelaElementos::DefineModoEdicao(const std::string& modo) {
    // Mode text that shell::ModoDeTexto does not recognise leaves the controls as they were, but
    // the measures message is still refreshed.
    if (auto m = shell::ModoDeTexto(modo)) shell::AplicaModoElementos(controles_, *m);
    DizMedidasSemComprimento();
}

void TelaElementos::DizMedidasSemComprimento() {
    std::string texto;
    // The store's message is worked out only during an insert or alteration with the tabs shown.
    // Otherwise only the missing-sections warning can show, or nothing.
    if ((EhVerdadeiro(ctx_.EmInsercao) || EhVerdadeiro(ctx_.EmAlteracao)) && !Pasta->isHidden()) {
        // The measures as the store reads them: an empty box is 0.
        std::vector<double> M(19, 0.0);
        // M has 19 slots so that M[k] matches box k. M[0] is never filled, and a box that gives no
        // value leaves its slot at 0.
        for (int k = 1; k <= 18; ++k)
            if (auto v = ValorCaixa(TextoP(k))) M[static_cast<std::size_t>(k)] = *v;
        texto = RecusaSemComprimento("Esta fôrma", CodigoModelo(ctx_.Forma.ModeloAtual), M);
    }
    // The missing-sections warning goes first. When both messages exist, a newline joins them.
    if (!semSecoes_.empty()) texto = semSecoes_ + (texto.empty() ? "" : "\n" + texto);
    RotRecusaMedidas->setText(QString::fromStdString(texto));
}

void TelaElementos::VerBarra(int barra) { ambiente_->VerBarra(barra); }

} // namespace vendrix
