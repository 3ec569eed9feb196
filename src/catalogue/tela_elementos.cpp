// The form-work editor's controls, their layout, load and unload, keys and pop-up menu.
#include "catalogue/tela_elementos.h"

#include "catalogue/figuras_secao.h"
#include "cadengine/cad_api.h"
#include "cadengine/view/cad_view_api.h"
#include "base/erro.h"
#include "data/banco_dados.h"
#include "data/esquema.h"
#include "data/medidas_forma.h"
#include "data/medidas_seguidas.h"
#include "data/programa.h"
#include "shell/janela_tela.h"
#include "shell/servicos.h"
#include "shell/texto.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vendrix {

namespace {
constexpr int LarguraCaixa = 70;
constexpr int AlturaNavegador = 26;

// A line under boxes that says what they hold that would be refused. The folder is sized once, as it
// is built: room for `linhas` lines is kept from the start, so that a refusal said does not squeeze
// the boxes above it.
QLabel* RotuloRecusa(QWidget* pagina, const QString& nome, int linhas) {
    auto* r = new QLabel(pagina);
    r->setObjectName(nome);
    r->setWordWrap(true);
    r->setMinimumHeight(linhas * r->fontMetrics().lineSpacing());
    r->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return r;
}
} // namespace

TelaElementos::TelaElementos(Programa& ctx, AmbienteCatalogo* ambiente, QWidget* pai)
    : QWidget(pai), ctx_(ctx), ambiente_(ambiente ? ambiente : &semAmbiente_) {
    setObjectName(QStringLiteral("Elementos"));
    setFocusPolicy(Qt::ClickFocus);
    Monta();
    for (int i = 0; i < 19; ++i) controles_.TextoP[i] = &(edicaoP_[i] = CaixaEntradaEdicao(CaixaP[i]));
    for (int i = 0; i < 10; ++i) controles_.TextoS[i] = &(edicaoS_[i] = CaixaEntradaEdicao(CaixaS[i]));
    for (int i = 0; i < 3; ++i) controles_.TextoJ[i] = &(edicaoJ_[i] = CaixaEntradaEdicao(CaixaJ[i]));
    for (int i = 0; i < 4; ++i) controles_.TextoD[i] = &(edicaoD_[i] = CaixaEntradaEdicao(CaixaD[i]));
    for (int i = 0; i < 4; ++i) controles_.Medidas[i] = Medidas[i];
    controles_.Rotulo = Rotulo;
    for (int i = 0; i < 3; ++i) controles_.Botao[i] = Botao[i];
    controles_.Pasta = Pasta;
    for (int i = 0; i < 4; ++i) controles_.Movimento[i] = Movimento[i];
}

TelaElementos::~TelaElementos() {
    for (auto* caixa : findChildren<CaixaEntrada*>()) caixa->disconnect(this);
    Descarrega();
}

CaixaEntrada* TelaElementos::CriaCaixa(const QString& nome, int indice, TipoDado tipo, QWidget* pai) {
    auto* c = new CaixaEntrada(indice, pai);
    c->setObjectName(nome + QString::number(indice));
    c->DefineTipoDado(tipo);
    if (tipo == TipoDado::Decimal) c->DefineFormato(QStringLiteral("#.00"));
    c->setFixedWidth(LarguraCaixa);
    c->installEventFilter(this);
    connect(c, &CaixaEntrada::AoEntrar, this, [c] { c->SelecionaTudo(); });
    return c;
}

void TelaElementos::Monta() {
    Pasta = new QTabWidget(this);
    Pasta->setObjectName(QStringLiteral("Pasta"));
    Pasta->addTab(MontaPagina0(), QStringLiteral("Dados do Pilar"));
    Pasta->addTab(MontaPagina1(), QStringLiteral("Seções"));
    Pasta->addTab(MontaPagina2(), QStringLiteral("Seção Dominante"));
    Pasta->addTab(MontaPagina3(), QStringLiteral("Outros Dados"));
    Pasta->installEventFilter(this);
    const QSize dica = Pasta->sizeHint();
    Pasta->resize(std::max(467, dica.width()), std::max(265, dica.height()));

    Movimento = shell::CriaMovimento(this, AlturaNavegador);
    for (int i = 0; i < 4; ++i) {
        Movimento[i]->setFocusPolicy(Qt::NoFocus);
        connect(Movimento[i], &QToolButton::clicked, this,
                [this, i] { ambiente_->Comando(ctx_, "Movimento_Click", [this, i] { Movimento_Click(i); }); });
    }
    BotaoRedesenho = new QPushButton(QStringLiteral("Atualizar Desenho"), this);
    BotaoRedesenho->setObjectName(QStringLiteral("BotaoRedesenho"));
    BotaoRedesenho->setToolTip(QStringLiteral("Redesenhar"));
    BotaoRedesenho->hide();
    // The store behind the redraw that fails says why; the boxes keep the edit for Gravar.
    connect(BotaoRedesenho, &QPushButton::clicked, this,
            [this] { ambiente_->Comando(ctx_, "Redesenha", [this] { Redesenha(); }); });
    MontaPrancha();
    for (int i = 1; i <= 18; ++i)
        connect(CaixaP[i], &CaixaEntrada::AoSair, this, [this, i] {
            if (i == 18) Pasta->setCurrentIndex(1);
        });
    for (int i = 1; i <= 18; ++i)
        connect(CaixaP[i], &CaixaEntrada::AlteraValor, this, [this] { DizMedidasSemComprimento(); });
    // M02 decides whether a V003's section 4 takes section 5's depth and width.
    connect(CaixaP[2], &CaixaEntrada::AlteraValor, this, [this] { DefineEdicaoSecao(); });
    // The derived sections follow a measure or the dominant section once it is typed, when its box
    // is left: no half-typed value (a 0 on the way to 0,5) is followed.
    std::vector<CaixaEntrada*> seguidas(CaixaP.begin() + 1, CaixaP.end());
    seguidas.insert(seguidas.end(), CaixaT.begin(), CaixaT.end());
    for (auto* c : seguidas) {
        connect(c, &CaixaEntrada::AlteraValor, this, [this] { medidaMudou_ = medidaMudou_ || !preenchendo_; });
        connect(c, &CaixaEntrada::AoSair, this, [this] {
            if (medidaMudou_) SegueSecoesAvisando();
        });
    }
    // A measure the section did not take stays in its box while it is typed, and goes when it is left.
    for (int i = 1; i <= 9; ++i)
        connect(CaixaS[i], &CaixaEntrada::AoSair, this, [this, i] {
            if (caixaRecusada_ == i) DeixaCaixaRecusada();
        });
    connect(CaixaS[9], &CaixaEntrada::AoSair, this, [this] { Pasta->setCurrentIndex(2); });
    connect(CaixaT[7], &CaixaEntrada::AoSair, this, [this] { Pasta->setCurrentIndex(3); });
    for (int i = 0; i < 10; ++i)
        connect(CaixaS[i], &CaixaEntrada::AlteraValor, this, [this](int indice) {
            if (indice != 0) {
                TextoS_AlteraSecao(indice);
                return;
            }
            // The section chosen from the list is a step of the user's, as a button is; one a command
            // under way shows (the form-work it moved to, the edit it ended) is part of that command.
            if (!EhVerdadeiro(ctx_.Desenho.PreenchendoSecao) && !shell::ComandoEmCurso::EmCurso())
                ambiente_->Comando(ctx_, "TextoS_AlteraSecao", [this] { EscolheSecao(); });
            else TextoS_AlteraSecao(0);
        });
    // The boxes the user types measures into (not the computed J, Ac, Ycg) take no measure a drawing
    // cannot place.
    for (int i = 1; i <= 18; ++i) CaixaP[i]->DefineMaximo(MedidaMaximaForma);
    for (int i = 1; i <= 9; ++i) CaixaS[i]->DefineMaximo(MedidaMaximaForma);
    for (auto* c : CaixaT) c->DefineMaximo(MedidaMaximaForma);
    for (int i = 0; i < 2; ++i) CaixaD[i]->DefineMaximo(MedidaMaximaForma);
    setMinimumSize(2 * (Pasta->width() + 8), 2 * (Pasta->height() + AlturaNavegador + 8));
}

QWidget* TelaElementos::MontaPagina0() {
    auto* pagina = new QWidget;
    auto* coluna = new QVBoxLayout(pagina);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Nome da Fôrma"), pagina));
    CaixaP[0] = CriaCaixa(QStringLiteral("TextoP"), 0, TipoDado::Texto, pagina);
    CaixaP[0]->DefineLista(true);
    // The name takes no more than its column holds: typing stops there, a paste is cut there.
    CaixaP[0]->DefineTamanhoMaximo(TamanhoTexto("Elementos", "NomePeca"));
    CaixaP[0]->setFixedWidth(220);
    linha->addWidget(CaixaP[0]);
    linha->addStretch();
    coluna->addLayout(linha);
    Medidas[0] = new QGroupBox(QStringLiteral("Medidas em cm - Ângulos em graus "), pagina);
    auto* grade = new QGridLayout(Medidas[0]);
    for (int i = 1; i <= 18; ++i) {
        CaixaP[i] = CriaCaixa(QStringLiteral("TextoP"), i, TipoDado::Decimal, Medidas[0]);
        const int l = (i - 1) % 6, c = (i - 1) / 6;
        grade->addWidget(new QLabel(QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')), Medidas[0]), l, 2 * c);
        grade->addWidget(CaixaP[i], l, 2 * c + 1);
    }
    coluna->addWidget(Medidas[0]);
    RotRecusaMedidas = RotuloRecusa(pagina, QStringLiteral("RotRecusaMedidas"), 2);
    coluna->addWidget(RotRecusaMedidas);
    return pagina;
}

QWidget* TelaElementos::MontaPagina1() {
    auto* pagina = new QWidget;
    auto* coluna = new QVBoxLayout(pagina);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Número da Seção"), pagina));
    CaixaS[0] = CriaCaixa(QStringLiteral("TextoS"), 0, TipoDado::Texto, pagina);
    CaixaS[0]->DefineLista(true, true);
    linha->addWidget(CaixaS[0]);
    linha->addSpacing(20);
    Edicao = new QCheckBox(QStringLiteral("Editável"), pagina);
    Edicao->setObjectName(QStringLiteral("Edicao"));
    Edicao->setEnabled(false);
    linha->addWidget(Edicao);
    linha->addStretch();
    coluna->addLayout(linha);
    auto* baixo = new QHBoxLayout;
    Medidas[1] = new QGroupBox(QStringLiteral("Medidas em cm - Ângulos em graus "), pagina);
    auto* grade = new QGridLayout(Medidas[1]);
    for (int i = 1; i <= 9; ++i) {
        CaixaS[i] = CriaCaixa(QStringLiteral("TextoS"), i, TipoDado::Decimal, Medidas[1]);
        const int l = (i - 1) % 3, c = (i - 1) / 3;
        const char* nome = CamposMedidasSecao[static_cast<std::size_t>(i - 1)];
        grade->addWidget(new QLabel(QString::fromUtf8(nome), Medidas[1]), l, 2 * c);
        grade->addWidget(CaixaS[i], l, 2 * c + 1);
    }
    baixo->addWidget(Medidas[1]);
    coluna->addLayout(baixo);
    RotSeguidas = new QLabel(pagina);
    RotSeguidas->setObjectName(QStringLiteral("RotSeguidas"));
    RotSeguidas->setWordWrap(true);
    coluna->addWidget(RotSeguidas);
    RotRecusaSecao = RotuloRecusa(pagina, QStringLiteral("RotRecusaSecao"), 3);
    coluna->addWidget(RotRecusaSecao);
    Medidas[4] = new QGroupBox(QStringLiteral("Propriedades da Seção"), pagina);
    auto* props = new QGridLayout(Medidas[4]);
    const char* nomes[3][2] = {{"J", "cm4"}, {"Ac", "cm2"}, {"Ycg", "cm"}};
    for (int i = 0; i < 3; ++i) {
        CaixaJ[i] = CriaCaixa(QStringLiteral("TextoJ"), i, TipoDado::Decimal, Medidas[4]);
        CaixaJ[i]->DefineSomenteLeitura(true);
        CaixaJ[i]->setFixedWidth(100);
        props->addWidget(new QLabel(QString::fromUtf8(nomes[i][0]), Medidas[4]), 0, 3 * i);
        props->addWidget(CaixaJ[i], 0, 3 * i + 1);
        props->addWidget(new QLabel(QString::fromUtf8(nomes[i][1]), Medidas[4]), 0, 3 * i + 2);
    }
    coluna->addWidget(Medidas[4]);
    return pagina;
}

QWidget* TelaElementos::MontaPagina2() {
    auto* pagina = new QWidget;
    auto* coluna = new QVBoxLayout(pagina);
    Medidas[2] = new QGroupBox(QStringLiteral("Medidas de uma seção em cm."), pagina);
    auto* linha = new QHBoxLayout(Medidas[2]);
    auto* figuras = new QVBoxLayout;
    for (int n = 1; n <= 3; ++n) {
        FiguraSecao[n] = new QLabel(Medidas[2]);
        FiguraSecao[n]->setObjectName(QStringLiteral("FiguraSecao%1").arg(n));
        FiguraSecao[n]->setPixmap(FiguraTipoSecao(n));
        FiguraSecao[n]->setFixedSize(112, 123);
        figuras->addWidget(FiguraSecao[n]);
        if (n > 1) FiguraSecao[n]->hide();
    }
    auto* setas = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Butao[i] = new QToolButton(Medidas[2]);
        Butao[i]->setObjectName(QStringLiteral("Butao%1").arg(i));
        Butao[i]->setArrowType(i == 0 ? Qt::LeftArrow : Qt::RightArrow);
        connect(Butao[i], &QToolButton::clicked, this,
                [this, i] { ambiente_->Comando(ctx_, "Butao_Clique", [this, i] { Butao_Clique(i); }); });
        setas->addWidget(Butao[i]);
    }
    figuras->addLayout(setas);
    linha->addLayout(figuras);
    auto* grade = new QGridLayout;
    const char* nomes[8] = {"b1", "b2", "b3", "b4", "d1", "d2", "d3", "d4"};
    for (int i = 0; i < 8; ++i) {
        CaixaT[i] = CriaCaixa(QStringLiteral("TextoT"), i, TipoDado::Decimal, Medidas[2]);
        RotNome[i] = new QLabel(QString::fromUtf8(nomes[i]), Medidas[2]);
        RotMed[i] = new QLabel(QStringLiteral("cm"), Medidas[2]);
        const int l = i % 4, c = i / 4;
        grade->addWidget(RotNome[i], l, 3 * c);
        grade->addWidget(CaixaT[i], l, 3 * c + 1);
        grade->addWidget(RotMed[i], l, 3 * c + 2);
    }
    grade->setColumnMinimumWidth(2, 30);
    linha->addLayout(grade);
    linha->addStretch();
    coluna->addWidget(Medidas[2]);
    return pagina;
}

QWidget* TelaElementos::MontaPagina3() {
    auto* pagina = new QWidget;
    auto* coluna = new QVBoxLayout(pagina);
    Medidas[3] = new QGroupBox(QStringLiteral("Cavas"), pagina);
    auto* grade = new QGridLayout(Medidas[3]);
    const char* rotulos[2] = {"Espaçamento da cava (eixo a eixo)", "Espessura da nervura entre cavas"};
    for (int i = 0; i < 2; ++i) {
        CaixaD[i] = CriaCaixa(QStringLiteral("TextoD"), i, TipoDado::Decimal, Medidas[3]);
        grade->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), Medidas[3]), i, 0);
        grade->addWidget(CaixaD[i], i, 1);
        grade->addWidget(new QLabel(QStringLiteral("cm."), Medidas[3]), i, 2);
    }
    coluna->addWidget(Medidas[3]);
    auto* outros = new QGridLayout;
    CaixaD[2] = CriaCaixa(QStringLiteral("TextoD"), 2, TipoDado::Inteiro, pagina);
    CaixaD[3] = CriaCaixa(QStringLiteral("TextoD"), 3, TipoDado::Texto, pagina);
    CaixaD[3]->setFixedWidth(110);
    for (int i : {2, 3}) CaixaD[i]->DefineSomenteLeitura(true);
    outros->addWidget(new QLabel(QStringLiteral("Peso da Peça"), pagina), 0, 0);
    outros->addWidget(CaixaD[2], 0, 1);
    outros->addWidget(new QLabel(QStringLiteral("kg"), pagina), 0, 2);
    outros->addWidget(new QLabel(QStringLiteral("Baseado no Modelo"), pagina), 1, 0);
    outros->addWidget(CaixaD[3], 1, 1);
    outros->setColumnStretch(3, 1);
    coluna->addLayout(outros);
    coluna->addStretch();
    return pagina;
}

void TelaElementos::MontaPrancha() {
    Prancha = new QFrame(this);
    Prancha->setObjectName(QStringLiteral("Prancha"));
    Prancha->setFrameShape(QFrame::Panel);
    Prancha->setFrameShadow(QFrame::Raised);
    Prancha->setAutoFillBackground(true);
    auto* coluna = new QVBoxLayout(Prancha);
    Rotulo = new QLabel(QStringLiteral("Pilares"), Prancha);
    Rotulo->setObjectName(QStringLiteral("Rotulo"));
    QFont negrito = Rotulo->font();
    negrito.setBold(true);
    Rotulo->setFont(negrito);
    Rotulo->setAlignment(Qt::AlignCenter);
    coluna->addWidget(Rotulo);
    auto* instrucao = new QLabel(QStringLiteral("Escolha o modelo e clique OK"), Prancha);
    instrucao->setWordWrap(true);
    instrucao->setAlignment(Qt::AlignCenter);
    coluna->addWidget(instrucao);
    auto* modelos = new QLabel(QStringLiteral("Modelos"), Prancha);
    modelos->setAlignment(Qt::AlignCenter);
    coluna->addWidget(modelos);
    auto* setas = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Botao[i] = new QPushButton(i == 0 ? QStringLiteral("<") : QStringLiteral(">"), Prancha);
        Botao[i]->setObjectName(QStringLiteral("Botao%1").arg(i));
        setas->addWidget(Botao[i]);
    }
    coluna->addLayout(setas);
    Botao[2] = new QPushButton(QStringLiteral("OK"), Prancha);
    Botao[2]->setObjectName(QStringLiteral("Botao2"));
    for (int i = 0; i < 3; ++i) {
        // Enter on a focused model button presses it, as a click does.
        Botao[i]->setAutoDefault(true);
        connect(Botao[i], &QPushButton::clicked, this,
                [this, i] { ambiente_->Comando(ctx_, "Escolha do modelo", [this, i] { Botao_Click(i); }); });
    }
    coluna->addWidget(Botao[2]);
    Prancha->setFixedWidth(std::max(87, Prancha->sizeHint().width()));
    Prancha->resize(Prancha->width(), std::max(155, Prancha->sizeHint().height()));
    Prancha->hide();
}

void TelaElementos::TocaSom(int n) {
    if (ctx_.sons) ctx_.sons->TocaSom(n);
}

void TelaElementos::Abre() {
    if (!carregada_) Carrega();
    shell::MostraTela(this);
}

void TelaElementos::Fecha() {
    // An insert or alteration left open is given up first: its rows are put back as they were. The
    // shared flags may belong to another screen's edit when this one is not loaded.
    if (carregada_ && (EhVerdadeiro(ctx_.EmInsercao) || EhVerdadeiro(ctx_.EmAlteracao))) Gravando(false);
    Descarrega();
    shell::EscondeTela(this);
}

void TelaElementos::closeEvent(QCloseEvent* e) {
    // A pending edit goes only when the user says so; once unloaded there is nothing left to ask.
    if (carregada_ && !ConfirmaDescarte()) {
        e->ignore();
        return;
    }
    Fecha();
    e->accept();
}

void TelaElementos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    auto& d = ctx_.Desenho;
    if (!carregada_) return;
    CadExecute(d.DesenhoPrincipal, d.JanelaDesenho, 102);
    CadExecute(d.DesenhoSecao, d.JanelaSecao, 102);
}

void TelaElementos::PosicionaVistas() {
    auto& d = ctx_.Desenho;
    if (!carregada_) return;
    const int w = width(), h = height();
    if (ctx_.Forma.TipoPecaAtual == 0) {
        CadWndResize(d.JanelaDesenho, 0, 0, w / 2, h);
        CadWndResize(d.JanelaSecao, w / 2, 0, w - w / 2, h / 2);
    } else {
        CadWndResize(d.JanelaDesenho, 0, 0, w, h / 2);
        CadWndResize(d.JanelaSecao, 0, h / 2, w / 2, h - h / 2);
    }
}

void TelaElementos::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int w = width(), h = height();
    Pasta->move(std::max(0, (w / 2 - Pasta->width()) / 2 + w / 2),
                std::max(0, (h / 2 - Pasta->height() - AlturaNavegador) / 2 + h / 2));
    if (!Movimento[0]->isHidden()) Navegar(true);
    Prancha->move(Pasta->x() + Pasta->width() - Prancha->width(), std::max(0, Pasta->y() - 5));
    if (!BotaoRedesenho->isHidden()) ColocaAtualiza(true);
    // The drawings follow the window, so that a window opened small and then enlarged shows them whole.
    PosicionaVistas();
}

void TelaElementos::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        QWidget* foco = QApplication::focusWidget();
        const QVariant contexto = foco ? foco->property("contextoAjuda") : QVariant();
        ambiente_->MostraAjuda(contexto.isValid() ? contexto.toInt() : (ctx_.Forma.TipoPecaAtual == 0 ? 5000 : 5500));
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Esc leaves a pending insert or alteration as Cancelar does, after the question of a close.
        if ((EhVerdadeiro(ctx_.EmInsercao) || EhVerdadeiro(ctx_.EmAlteracao)) && ConfirmaDescarte())
            ambiente_->CancelaEdicao();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TelaElementos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && qobject_cast<CaixaEntrada*>(objeto)) {
        if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
            const int tipo = ctx_.Forma.TipoPecaAtual;
            if (tipo == 0 || tipo == 1) ambiente_->MostraAjuda(tipo == 0 ? 5000 : 5500);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TelaElementos::contextMenuEvent(QContextMenuEvent* e) {
    ambiente_->MostraMenuContexto(Movimento[0]->isHidden() ? "ID_ArquivoE" : "ID_EditarE");
    e->accept();
}

} // namespace vendrix
