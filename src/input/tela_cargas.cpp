// The calculation screen: its pages, frames, boxes, lists, options, sketches and navigator.
#include "input/tela_cargas.h"

#include "data/programa.h"
#include "input/ajuda_caixas.h"
#include "input/caixas_calculo.h"
#include "input/esbocos.h"
#include "input/foto_tela.h"
#include "dbengine/recordset.h"
#include "input/opcoes_estrutura.h"
#include "shell/servicos.h"
#include "shell/texto.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <tuple>

namespace vendrix {

namespace {

// Fixed box widths in pixels: numbers, names, and the wind coefficient boxes.
constexpr int LarguraNumero = 90;
constexpr int LarguraNome = 320;
constexpr int LarguraCoeficiente = 52;
constexpr int AlturaNavegador = 26;

QGroupBox* Frame(const char* titulo, QWidget* pai) { return new QGroupBox(QString::fromUtf8(titulo), pai); }

} // namespace

// Default command path: a shell::ComandoEmCurso is held for the whole call while PassoRegistrado
// runs the click under the routine's name.
void AmbienteCargas::Comando(ContextoBase& ctx, const char* rotina, const std::function<void()>& clique) {
    const shell::ComandoEmCurso comando;
    shell::PassoRegistrado(ctx, rotina, clique);
}

TelaCargas::TelaCargas(Programa& ctx, AmbienteCargas* ambiente, QWidget* pai)
    : QWidget(pai), ctx_(ctx), ambiente_(ambiente ? ambiente : &semAmbiente_) {
    setWindowTitle(QString::fromUtf8("Pórtico - Dados"));
    setProperty("contextoAjuda", shell::AjudaCalculo);
    // Order matters: the pages create every TextoC box, frame and list that the navigator, focus
    // order and events set up next refer to.
    MontaPaginas();
    MontaNavegador();
    DefineOrdemFoco();
    LigaEventos();
    // caixasNomes_ wrap boxes 0, 1, 3 and 4. Index i takes TextoC[i] for i < 2 and TextoC[i + 1]
    // above, so box 2 is skipped.
    for (int i = 0; i < 4; ++i) caixasNomes_[i] = CaixaEntradaEdicao(TextoC[i < 2 ? i : i + 1]);
    for (int i = 0; i < 4; ++i) controles_.NomesCargas[i] = &caixasNomes_[i];
    for (int i = 0; i < 15; ++i) controles_.PanosCargas[i] = Pano[i];
    controles_.Pasta = Pasta;
    for (int i = 0; i < 4; ++i) controles_.Movimento[i] = Movimento[i];
    // The screen always opens on the first page.
    Pasta->setCurrentIndex(0);
}

TelaCargas::~TelaCargas() {
    // The boxes are destroyed after this screen: a box losing the focus then must not call back
    // into a screen that is gone.
    for (auto* caixa : findChildren<CaixaEntrada*>()) caixa->disconnect(this);
}

CaixaEntrada* TelaCargas::CriaCaixa(int indice, QWidget* pai) {
    // Each box takes its type, format, list and flags from the table entry with the same index. It
    // is stored in TextoC under that index, which the rest of the screen uses to reach it.
    const DefinicaoCaixa& d = CaixasCalculo()[indice];
    auto* c = new CaixaEntrada(indice, pai);
    c->setObjectName(QStringLiteral("TextoC%1").arg(indice));
    c->DefineTipoDado(d.Tipo);
    c->DefineFormato(QString::fromUtf8(d.Formato));
    if (d.TamanhoMaximo > 0) c->DefineTamanhoMaximo(d.TamanhoMaximo);
    c->DefineLista(d.Lista, d.SoLista, d.Ordenada);
    c->DefineSomenteLeitura(d.SomenteLeitura);
    c->DefineMinimoZero(d.MinimoZero);
    c->DefineCentralizado(d.Centralizado);
    // Text boxes get the name width, except box 10, which gets the number width even when it is a
    // text box. Box 2 is then widened to the number width plus 20 pixels.
    c->setFixedWidth(d.Tipo == TipoDado::Texto && indice != 10 ? LarguraNome : LarguraNumero);
    if (indice == 2) c->setFixedWidth(LarguraNumero + 20);
    // "O que é isto?" answers over the typing field as over the box.
    const QString ajuda = QString::fromStdString(TextoOQueE(indice));
    c->setWhatsThis(ajuda);
    c->Edicao()->setWhatsThis(ajuda);
    TextoC[indice] = c;
    return c;
}

// One grid row: the label in column 0, the box in column 1 and the unit in column 2. The label is
// the box's buddy, so its mnemonic moves focus to the box.
void TelaCargas::LinhaCaixa(QGridLayout* grade, int linha, int indice, QWidget* pai) {
    const DefinicaoCaixa& d = CaixasCalculo()[indice];
    auto* rotulo = new QLabel(QString::fromUtf8(d.Rotulo), pai);
    grade->addWidget(rotulo, linha, 0);
    auto* caixa = CriaCaixa(indice, pai);
    rotulo->setBuddy(caixa);
    grade->addWidget(caixa, linha, 1);
    // An empty unit string adds no unit label.
    if (*d.Unidade) grade->addWidget(new QLabel(QString::fromUtf8(d.Unidade), pai), linha, 2);
}

void TelaCargas::MontaPaginas() {
    Pasta = new QTabWidget(this);
    Pasta->setObjectName(QStringLiteral("Pasta"));
    Pasta->addTab(MontaPagina0(), QStringLiteral("Dados da &Obra"));
    Pasta->addTab(MontaPagina1(), QStringLiteral("&Ferro e Concreto Utilizado"));
    Pasta->addTab(MontaPagina2(), QStringLiteral("Cargas e Ação do &Vento"));
    Pasta->addTab(MontaPagina3(), QString::fromUtf8("&Módulos de Elasticidade e Coeficientes"));
    // The frames are named only once all four pages have filled Pano[0..14].
    for (int i = 0; i < 15; ++i) Pano[i]->setObjectName(QStringLiteral("Pano%1").arg(i));
    // The tab set is not in a layout: it keeps its natural size, and resizeEvent centres it.
    Pasta->resize(Pasta->sizeHint());
}

QWidget* TelaCargas::MontaPagina0() {
    auto* pagina = new QWidget;
    auto* grade = new QGridLayout(pagina);

    Pano[0] = Frame("Nome do Cliente e Obra", pagina);
    auto* g0 = new QGridLayout(Pano[0]);
    for (int i = 0; i <= 2; ++i) LinhaCaixa(g0, i, i, Pano[0]);
    g0->setColumnStretch(3, 1);

    Pano[2] = Frame("Fôrmas Utilizadas", pagina);
    auto* g2 = new QGridLayout(Pano[2]);
    LinhaCaixa(g2, 0, 3, Pano[2]);
    LinhaCaixa(g2, 1, 4, Pano[2]);
    g2->setColumnStretch(3, 1);

    Pano[5] = Frame("Dados e Medidas do Pórtico", pagina);
    auto* g5 = new QGridLayout(Pano[5]);
    for (int i = 5; i <= 8; ++i) LinhaCaixa(g5, i - 5, i, Pano[5]);
    g5->setColumnStretch(3, 1);

    Pano[1] = new QGroupBox(pagina);
    auto* g1 = new QGridLayout(Pano[1]);
    for (int i = 0; i < 4; ++i) {
        // All four frame sketches are stacked in the same grid cell, 0, 0.
        Portico[i] = new QLabel(Pano[1]);
        Portico[i]->setObjectName(QStringLiteral("Portico%1").arg(i));
        Portico[i]->setPixmap(EsbocoPortico(i, QSize(250, 120)));
        Portico[i]->setAlignment(Qt::AlignCenter);
        g1->addWidget(Portico[i], 0, 0);
    }

    Pano[3] = Frame("Tipo de Estrutura", pagina);
    auto* g3 = new QVBoxLayout(Pano[3]);
    // The options are in structure type order 0..3, the same numbering as the frame sketches.
    const char* estruturas[] = {"Galpão com Tirante", "Galpão sem Tirante", "Ampliação Lateral", "Abrigo em Balanço"};
    for (int i = 0; i < 4; ++i) {
        OpcaoEstrutura[i] = new QRadioButton(QString::fromUtf8(estruturas[i]), Pano[3]);
        OpcaoEstrutura[i]->setObjectName(QStringLiteral("OpcaoEstrutura%1").arg(i));
        g3->addWidget(OpcaoEstrutura[i]);
    }

    Pano[4] = Frame("Ligação Viga-Viga", pagina);
    auto* g4 = new QVBoxLayout(Pano[4]);
    Ligacao[0] = new QRadioButton(QStringLiteral("Rotulada"), Pano[4]);
    Ligacao[1] = new QRadioButton(QStringLiteral("Engastada"), Pano[4]);
    for (auto* l : Ligacao) g4->addWidget(l);
    g4->addStretch();

    Pano[14] = Frame("Beiral em Viga", pagina);
    auto* g14 = new QVBoxLayout(Pano[14]);
    OpcaoBeiral = new QCheckBox(QStringLiteral("Beiral      "), Pano[14]);
    g14->addWidget(OpcaoBeiral);
    g14->addStretch();

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(Pano[0]);
    esquerda->addWidget(Pano[2]);
    esquerda->addWidget(Pano[5]);
    esquerda->addStretch();
    auto* direita = new QVBoxLayout;
    direita->addWidget(Pano[1]);
    direita->addWidget(Pano[3]);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(Pano[4]);
    opcoes->addWidget(Pano[14]);
    direita->addLayout(opcoes);
    direita->addStretch();
    grade->addLayout(esquerda, 0, 0);
    grade->addLayout(direita, 0, 1);
    return pagina;
}

QWidget* TelaCargas::MontaPagina1() {
    auto* pagina = new QWidget;
    auto* layout = new QVBoxLayout(pagina);

    Pano[6] = Frame("Concreto Utilizado", pagina);
    auto* g6 = new QGridLayout(Pano[6]);
    LinhaCaixa(g6, 0, 9, Pano[6]);
    g6->setColumnStretch(3, 1);

    Pano[7] = Frame("Armaduras - Longitudinal e Transversal", pagina);
    auto* g7 = new QGridLayout(Pano[7]);
    LinhaCaixa(g7, 0, 10, Pano[7]);
    // Box 10 offers the steel types as its list items.
    for (const char* aco : TiposAco) TextoC[10]->AdicionaItem(QString::fromUtf8(aco));
    auto* longitudinal = new QLabel(QStringLiteral("Armadura Longitudinal"), Pano[7]);
    QFont negrito = longitudinal->font();
    negrito.setBold(true);
    longitudinal->setFont(negrito);
    g7->addWidget(longitudinal, 1, 0, 1, 4);
    g7->addWidget(new QLabel(QString::fromUtf8("Lista de bitolas de aço disponíveis. Pode-se escolher até 2 bitolas."),
                             Pano[7]),
                  2, 0, 1, 4);
    auto* listas = new QHBoxLayout;
    const QStyle::StandardPixmap icones[4] = {QStyle::SP_ArrowRight, QStyle::SP_ArrowLeft, QStyle::SP_ArrowUp,
                                              QStyle::SP_ArrowDown};
    const char* dicas[4] = {"Escolher a bitola", "Devolver a bitola", "Subir na seqüência", "Descer na seqüência"};
    for (int i = 0; i < 4; ++i) {
        Botao[i] = new QToolButton(Pano[7]);
        Botao[i]->setObjectName(QStringLiteral("Botao%1").arg(i));
        Botao[i]->setIcon(style()->standardIcon(icones[i]));
        Botao[i]->setToolTip(QString::fromUtf8(dicas[i]));
    }
    for (int i = 0; i < 2; ++i) {
        Lista[i] = new QListWidget(Pano[7]);
        Lista[i]->setObjectName(QStringLiteral("Lista%1").arg(i));
        // Both gauge lists get a fixed size, so their width does not follow the gauge texts.
        Lista[i]->setFixedSize(90, 96);
    }
    auto* botoesEscolha = new QVBoxLayout;
    botoesEscolha->addStretch();
    botoesEscolha->addWidget(Botao[0]);
    botoesEscolha->addWidget(Botao[1]);
    botoesEscolha->addStretch();
    auto* sequencia = new QVBoxLayout;
    sequencia->addWidget(new QLabel(QString::fromUtf8("Seqüência desejada"), Pano[7]));
    sequencia->addWidget(Lista[1]);
    auto* botoesOrdem = new QVBoxLayout;
    botoesOrdem->addStretch();
    botoesOrdem->addWidget(Botao[2]);
    botoesOrdem->addWidget(Botao[3]);
    botoesOrdem->addStretch();
    auto* disponiveis = new QVBoxLayout;
    disponiveis->addWidget(new QLabel(QString::fromUtf8("Disponíveis"), Pano[7]));
    disponiveis->addWidget(Lista[0]);
    listas->addLayout(disponiveis);
    listas->addLayout(botoesEscolha);
    listas->addLayout(sequencia);
    listas->addLayout(botoesOrdem);
    listas->addStretch();
    g7->addLayout(listas, 3, 0, 1, 4);
    LinhaCaixa(g7, 4, 11, Pano[7]);
    g7->addWidget(new QLabel(QStringLiteral("Bitola do estribo empregada."), Pano[7]), 5, 1, 1, 3);
    g7->setColumnStretch(3, 1);

    Pano[8] = Frame("Tirante Utilizado", pagina);
    auto* g8 = new QGridLayout(Pano[8]);
    for (int i = 12; i <= 15; ++i) LinhaCaixa(g8, i - 12, i, Pano[8]);
    g8->setColumnStretch(3, 1);

    auto* linha = new QHBoxLayout;
    auto* coluna = new QVBoxLayout;
    coluna->addWidget(Pano[6]);
    coluna->addWidget(Pano[8]);
    coluna->addStretch();
    linha->addWidget(Pano[7], 3);
    linha->addLayout(coluna, 2);
    layout->addLayout(linha);
    layout->addStretch();
    return pagina;
}

QWidget* TelaCargas::MontaPagina2() {
    auto* pagina = new QWidget;
    auto* layout = new QVBoxLayout(pagina);
    Pano[9] = Frame("Dados e Cargas no Pórtico", pagina);
    auto* g9 = new QGridLayout(Pano[9]);
    for (int i = 16; i <= 23; ++i) {
        const int n = i - 16;
        // Two columns of four rows: label, box, unit each.
        const int linha = n % 4, coluna = (n / 4) * 4;
        const DefinicaoCaixa& d = CaixasCalculo()[i];
        auto* rotulo = new QLabel(QString::fromUtf8(d.Rotulo), Pano[9]);
        auto* caixa = CriaCaixa(i, Pano[9]);
        rotulo->setBuddy(caixa);
        g9->addWidget(rotulo, linha, coluna);
        g9->addWidget(caixa, linha, coluna + 1);
        g9->addWidget(new QLabel(QString::fromUtf8(d.Unidade), Pano[9]), linha, coluna + 2);
    }
    // Column 3 is left empty as a 16-pixel gap between the two groups.
    g9->setColumnMinimumWidth(3, 16);
    // The stretch in column 7 keeps both groups against the left edge.
    g9->setColumnStretch(7, 1);

    Pano[10] = Frame("Ação do Vento", pagina);
    auto* g10 = new QVBoxLayout(Pano[10]);
    g10->addWidget(MontaPainelVento());
    layout->addWidget(Pano[9]);
    layout->addWidget(Pano[10]);
    layout->addStretch();
    return pagina;
}

// The wind frame places its controls by position: the coefficient boxes stand on the sketch at
// fixed places (twips, 15 to the pixel) that the structure type and the walls change.
QWidget* TelaCargas::MontaPainelVento() {
    // The panel is sized for the sketch plus a strip below it for the wall check box and the
    // reference button.
    painelVento_ = new QWidget(Pano[10]);
    painelVento_->setFixedSize(LarguraEsbocoVento + 10, AlturaEsbocoVento + 40);
    for (int i = 0; i < 6; ++i) {
        Vento[i] = new QLabel(painelVento_);
        Vento[i]->setObjectName(QStringLiteral("Vento%1").arg(i));
        Vento[i]->setPixmap(EsbocoVento(i));
        // All six sketches overlap at the panel's origin and start hidden.
        Vento[i]->setGeometry(0, 0, LarguraEsbocoVento, AlturaEsbocoVento);
        Vento[i]->hide();
    }
    // Box 24 is created first so that its height can be read; every box on this panel is given
    // that height.
    const int alturaCaixa = CriaCaixa(24, painelVento_)->sizeHint().height();
    // Places the label at y and the box 2 pixels below the label, with the unit beside the box and
    // centred on it. It returns the box's bottom, so the next label starts 10 pixels lower.
    auto coloca = [&](int indice, int y) {
        const DefinicaoCaixa& d = CaixasCalculo()[indice];
        auto* rotulo = new QLabel(QString::fromUtf8(d.Rotulo), painelVento_);
        rotulo->move(8, y);
        rotulo->setBuddy(TextoC[indice]);
        TextoC[indice]->setGeometry(8, y + rotulo->sizeHint().height() + 2, LarguraNumero, alturaCaixa);
        auto* unidade = new QLabel(QString::fromUtf8(d.Unidade), painelVento_);
        unidade->move(14 + LarguraNumero, TextoC[indice]->y() + (alturaCaixa - unidade->sizeHint().height()) / 2);
        return TextoC[indice]->geometry().bottom();
    };
    // Box 25 must exist before coloca reaches TextoC[25].
    CriaCaixa(25, painelVento_);
    int y = coloca(24, 4);
    coloca(25, y + 10);

    auto* titulo = new QLabel(QString::fromUtf8("Coeficientes de Pressão do Vento"), painelVento_);
    titulo->move(288, 4);
    for (int i = 26; i <= 29; ++i) {
        CriaCaixa(i, painelVento_);
        // Only the width and height are set here; the coefficient boxes get their places from the
        // wind panel state.
        TextoC[i]->setFixedWidth(LarguraCoeficiente);
        TextoC[i]->resize(LarguraCoeficiente, alturaCaixa);
    }
    Parede = new QCheckBox(QStringLiteral("Estrutura fechada com paredes laterais"), painelVento_);
    Parede->move(8, AlturaEsbocoVento + 6);
    Parede->resize(Parede->sizeHint().width() + 40, Parede->sizeHint().height());
    BotaoReferencia[0] = new QPushButton(QString::fromUtf8("Valores de referência"), painelVento_);
    BotaoReferencia[0]->resize(BotaoReferencia[0]->sizeHint());
    // Right-aligned 4 pixels from the panel's edge, level with the check box under the sketch.
    BotaoReferencia[0]->move(painelVento_->width() - BotaoReferencia[0]->width() - 4, AlturaEsbocoVento + 4);
    // Applied first with type -1, which matches no structure type.
    AplicaPainelVento(-1, true);
    return painelVento_;
}

QWidget* TelaCargas::MontaPagina3() {
    auto* pagina = new QWidget;
    auto* layout = new QVBoxLayout(pagina);

    Pano[11] = Frame("Módulos de Elasticidade", pagina);
    auto* g11 = new QGridLayout(Pano[11]);
    LinhaCaixa(g11, 0, 30, Pano[11]);
    LinhaCaixa(g11, 1, 31, Pano[11]);
    OpcaoModulo = new QCheckBox(QString::fromUtf8("ou calcular em função do Fck"), Pano[11]);
    g11->addWidget(OpcaoModulo, 2, 1, 1, 3);
    BotaoReferencia[1] = new QPushButton(QString::fromUtf8("Valores de referência"), Pano[11]);
    g11->addWidget(BotaoReferencia[1], 3, 1, 1, 2, Qt::AlignLeft);
    g11->setColumnStretch(3, 1);

    Pano[12] = Frame("Coeficientes", pagina);
    auto* g12 = new QGridLayout(Pano[12]);
    for (int i = 32; i <= 36; ++i) LinhaCaixa(g12, i - 32, i, Pano[12]);
    BotaoReferencia[2] = new QPushButton(QString::fromUtf8("Valores de referência"), Pano[12]);
    g12->addWidget(BotaoReferencia[2], 5, 1, 1, 2, Qt::AlignLeft);
    g12->setColumnStretch(3, 1);

    Pano[13] = Frame("Recobrimento do Concreto", pagina);
    auto* g13 = new QGridLayout(Pano[13]);
    LinhaCaixa(g13, 0, 37, Pano[13]);
    g13->setColumnStretch(3, 1);

    const char* dicas[3] = {"Coloca valores de ref. para pressão dinam. e coef. de pressão",
                            "Coloca valores de ref. módulos de elasticidade",
                            "Coloca valores de ref. para coeficientes de major. e minoração"};
    for (int i = 0; i < 3; ++i) {
        BotaoReferencia[i]->setObjectName(QStringLiteral("BotaoReferencia%1").arg(i));
        BotaoReferencia[i]->setToolTip(QString::fromUtf8(dicas[i]));
    }

    auto* linha = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(Pano[11]);
    esquerda->addWidget(Pano[13]);
    esquerda->addStretch();
    linha->addLayout(esquerda);
    linha->addWidget(Pano[12], 0, Qt::AlignTop);
    layout->addLayout(linha);
    layout->addStretch();
    return pagina;
}

void TelaCargas::MontaNavegador() {
    // The navigator is a child of the screen, outside the tab set. The minimum size leaves room
    // for the tab set, the navigator strip and an 8-pixel margin.
    Movimento = shell::CriaMovimento(this, AlturaNavegador);
    setMinimumSize(Pasta->width() + 8, Pasta->height() + AlturaNavegador + 8);
    shell::PosicionarMovimento({Movimento[0], Movimento[1], Movimento[2], Movimento[3]}, Pasta, true);
}

void TelaCargas::DefineOrdemFoco() {
    std::vector<QWidget*> ordem;
    // The tab order follows the pages in turn. It is chained pair by pair below, from box 0
    // through the last reference button.
    for (int i = 0; i <= 4; ++i) ordem.push_back(TextoC[i]);
    for (auto* o : OpcaoEstrutura) ordem.push_back(o);
    for (auto* l : Ligacao) ordem.push_back(l);
    ordem.push_back(OpcaoBeiral);
    for (int i = 5; i <= 10; ++i) ordem.push_back(TextoC[i]);
    for (QWidget* w : {static_cast<QWidget*>(Lista[0]), static_cast<QWidget*>(Botao[0]),
                       static_cast<QWidget*>(Botao[1]), static_cast<QWidget*>(Lista[1]),
                       static_cast<QWidget*>(Botao[2]), static_cast<QWidget*>(Botao[3])})
        ordem.push_back(w);
    for (int i = 11; i <= 23; ++i) ordem.push_back(TextoC[i]);
    ordem.push_back(Parede);
    for (int i = 24; i <= 31; ++i) ordem.push_back(TextoC[i]);
    ordem.push_back(OpcaoModulo);
    for (int i = 32; i <= 37; ++i) ordem.push_back(TextoC[i]);
    for (auto* b : BotaoReferencia) ordem.push_back(b);
    for (std::size_t i = 1; i < ordem.size(); ++i) setTabOrder(ordem[i - 1], ordem[i]);
    // The tool buttons take focus by Tab as well as by click, so they can be reached in the chain
    // above.
    for (auto* b : Botao) b->setFocusPolicy(Qt::StrongFocus);
}

void TelaCargas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Centres the tab set, keeping AlturaNavegador below it. Example: a screen of 800 by 600 with
    // a 700 by 500 tab set puts it at x 50, y (600 - 500 - 26) / 2 = 37.
    Pasta->move((width() - Pasta->width()) / 2, (height() - Pasta->height() - AlturaNavegador) / 2);
    const auto lugares = shell::LugaresMovimento(Pasta->geometry(), AlturaNavegador);
    // The navigator is placed again from the tab set's new geometry.
    for (int i = 0; i < 4; ++i) Movimento[i]->setGeometry(lugares[i]);
}

// A record counts as shown only when calculations exist and the current one has a code other than
// 0.
bool TelaCargas::TemRegistroMostrado() const { return TotalCalculos > 0 && ctx_.CalculoAtual.CodigoCalculo != 0; }

// Takes the snapshot now and returns a closure that puts it back. The closure holds copies, so
// each call restores the same snapshot.
std::function<void()> TelaCargas::GuardaEstado() {
    // Shared so that the returned closure, and every copy of it, use one snapshot.
    auto foto = std::make_shared<FotoTela>(this);
    const Booleano16 insercao = ctx_.EmInsercao, alteracao = ctx_.EmAlteracao, validos = ctx_.DadosValidos;
    const Booleano16 efetuado = ctx_.CalculoEfetuado;
    const CalculoAtualDados calculo = ctx_.CalculoAtual;
    const EstadoForma forma = ctx_.Forma;
    const std::int32_t ultimo = ctx_.Calculo.UltimoCalculo;
    // Only the pointer is kept, so the restore can tell whether TabCalculos was replaced by
    // another read in the meantime.
    const db::Recordset* calculos = ctx_.TabCalculos.get();
    // A bookmark is taken only when the cursor stands on a row; at BOF or EOF there is none.
    const bool naLinha = calculos && !calculos->Bof() && !calculos->Eof();
    const db::Bookmark marca = naLinha ? calculos->GetBookmark() : db::Bookmark{};
    // The screen's own counters, edit flag and gauge lists, copied by value.
    const auto membros = std::make_tuple(TotalCalculos, PosicaoCalculo, CalculoEmVisualizacao, editado_, listas_);
    return [=, this] {
        // The widgets go first, with their signals blocked. Then the screen's members return and
        // MostraListas runs on the restored lists. Then the program's flags and records.
        foto->Repoe();
        std::tie(TotalCalculos, PosicaoCalculo, CalculoEmVisualizacao, editado_, listas_) = membros;
        MostraListas();
        ctx_.EmInsercao = insercao;
        ctx_.EmAlteracao = alteracao;
        ctx_.DadosValidos = validos;
        ctx_.CalculoEfetuado = efetuado;
        ctx_.CalculoAtual = calculo;
        ctx_.Forma = forma;
        // UltimoCalculo is restored along with CalculoAtual.
        ctx_.Calculo.UltimoCalculo = ultimo;
        // The cursor back on the row it stood on, when the rows are those it stood among (no read).
        if (ctx_.TabCalculos.get() == calculos && naLinha && calculos->GetEditMode() == db::EditMode::None)
            ctx_.TabCalculos->SetBookmark(marca);
    };
}

} // namespace vendrix
