#include "results/capa.h"

#include "results/desenho.h"
#include "results/escala_diagramas.h"
#include "results/mensagem_erro_calculo.h"

#include "base/contexto.h"
#include "base/dialogos.h"
#include "base/erro_disco.h"
#include "base/registro_erros.h"
#include "cad/imprimir_desenho.h"
#include "cadengine/cad_api.h"
#include "data/banco_dados.h"
#include "data/programa.h"
#include "data/trava_dados.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/verifica_entrada.h"
#include "input/tela_cargas.h"
#include "shell/estado_shell.h"
#include "shell/ferramentas.h"
#include "shell/principal.h"
#include "shell/servicos.h"
#include "shell/texto.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>


namespace vendrix {

namespace {

// The form's geometry is in twips; the screen has 15 twips to the pixel.
constexpr int Px(int twips) { return twips / 15; }

constexpr const char* kDicasSecoes[] = {
    "Cadastro e dados dos pórticos", "Mostra desenho do pórtico",
    "Mostra esforços e deformações solicitantes no pórtico", "Mostra dimensionamento do pórtico"};
constexpr const char* kLegendasSecoes[] = {"Cadastro", "Pórtico", "Esforços", "Armadura"};
constexpr const char* kFerramentasSecoes[] = {"ID_CadastroDezavaza", "ID_Desenho", "ID_Esforco", "ID_Armadura"};

struct BotaoVista {
    const char* Dica;
    const char* Legenda;
    int Comando; // 0: print
};
constexpr BotaoVista kBotoesVista[] = {
    {"zoom total", "T", 102},    {"zoom de uma janela", "J", 106}, {"zoom realtime", "R", 107},
    {"zoom pan", "P", 111},      {"zoom aumentar", "+", 103},      {"zoom diminuir", "-", 104},
    {"medir", "M", 952},         {"Visualizar Impressão", "I", 0},
};

} // namespace

Capa::Capa(shell::Principal& principal, TelaCargas* cargas, QWidget* pai)
    : QWidget(pai), principal_(principal), ctx_(principal.Contexto()), estado_(principal.Estado()), cargas_(cargas) {
    setObjectName(QStringLiteral("Capa"));
    setProperty("encaixe", QStringLiteral("preenche"));
    setFocusPolicy(Qt::StrongFocus);
    Sep = new QSplitter(Qt::Horizontal, this);
    Sep->setObjectName(QStringLiteral("Sep"));
    Sep->setChildrenCollapsible(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Sep);
    MontaBandeija();
    painel2_ = new QWidget(Sep);
    painel2_->setObjectName(QStringLiteral("PaneB"));
    auto* grade = new QVBoxLayout(painel2_);
    grade->setContentsMargins(0, 0, 0, 0);
    Sep->addWidget(painel2_);
    Sep->setStretchFactor(0, 0);
    Sep->setStretchFactor(1, 1);
    MostraBotoes(false);
    MostraAmplitude(false);
}

// The calculation screen, docked once, goes with the panel.
Capa::~Capa() = default;

void Capa::MontaBandeija() {
    Bandeija = new QFrame(Sep);
    Bandeija->setObjectName(QStringLiteral("Bandeija"));
    Bandeija->setFrameShape(QFrame::StyledPanel);
    Bandeija->setFixedWidth(Px(2400));
    Sep->addWidget(Bandeija);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(Bandeija);
        b->setObjectName(QStringLiteral("Botoes%1").arg(i));
        b->setCheckable(true);
        b->setToolTip(QString::fromUtf8(kDicasSecoes[i]));
        b->setText(QString::fromUtf8(kLegendasSecoes[i]));
        b->setGeometry(Px(240), Px(360 + 1620 * i), Px(1815), Px(1455));
        // The pressed section must read as pressed at a glance.
        b->setStyleSheet(QStringLiteral("QToolButton:checked { background-color: #c8dcf4; border: 1px solid #5a85c0;"
                                        " font-weight: bold; }"));
        // The group decides the buttons' values: a click only asks for the section.
        connect(b, &QToolButton::clicked, this, [this, i, b] {
            b->setChecked(!b->isChecked());
            Botoes_Click(i);
        });
        Botoes[static_cast<std::size_t>(i)] = b;
    }
    for (int i = 0; i < 8; ++i) {
        auto* b = new QToolButton(Bandeija);
        b->setObjectName(QStringLiteral("BotaoZoom%1").arg(i));
        b->setToolTip(QString::fromUtf8(kBotoesVista[i].Dica));
        b->setText(QString::fromUtf8(kBotoesVista[i].Legenda));
        b->setGeometry(Px(240 + 480 * (i % 4)), Px(i < 4 ? 6780 : 7260), Px(375), Px(375));
        connect(b, &QToolButton::clicked, this, [this, i] { BotaoZoom_Click(i); });
        BotaoZoom[static_cast<std::size_t>(i)] = b;
    }
    Veloz = new QLabel(QStringLiteral("Amplitude do Desenho"), Bandeija);
    Veloz->setObjectName(QStringLiteral("Veloz"));
    // Tahoma is often missing: the caption may take the strip's whole width, so a wider font fits.
    Veloz->setFont(QFont(QStringLiteral("Tahoma"), 8));
    Veloz->setGeometry(Px(240), Px(7860), Px(2400 - 240), Px(255));
    EscalaTudo = new QSlider(Qt::Horizontal, Bandeija);
    EscalaTudo->setObjectName(QStringLiteral("EscalaTudo"));
    EscalaTudo->setToolTip(QStringLiteral("Escala do gráfico"));
    EscalaTudo->setGeometry(Px(240), Px(8100), Px(1815), Px(435));
    connect(EscalaTudo, &QSlider::valueChanged, this, [this](int v) {
        if (!ajustandoEscala_) EscalaTudo_Change(v);
    });
    Escalo = new QLabel(Bandeija);
    Escalo->setObjectName(QStringLiteral("Escalo"));
    Escalo->setFont(QFont(QStringLiteral("Tahoma"), 8));
    Escalo->setGeometry(Px(300), Px(8580), Px(1635), Px(255));
}

// ---- operations of the panel ------------------------------------------------------------------

void Capa::MostraAmplitude(bool mostrar) {
    Veloz->setVisible(mostrar);
    EscalaTudo->setVisible(mostrar);
    Escalo->setVisible(mostrar);
}

void Capa::MostraBotoes(bool mostrar) {
    for (auto* b : BotaoZoom) b->setVisible(mostrar);
}

void Capa::Mostra() {
    if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow")) {
        if (auto* area = principal_.Area()) sub->setGeometry(0, 0, area->viewport()->width(), area->viewport()->height());
        sub->show();
        sub->raise();
    }
    show();
}

void Capa::Esconde() {
    // Unloading the panel at exit unloads the outputs docked in it.
    for (auto saida : {shell::Saida::Desenho, shell::Saida::Tabela, shell::Saida::Folha}) FechaSaida(saida);
    if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow")) sub->hide();
    else hide();
}

bool Capa::Botao(int secao) const {
    return secao >= 0 && secao < 4 && Botoes[static_cast<std::size_t>(secao)]->isChecked();
}

void Capa::DefineBotao(int secao, bool pressionado) {
    if (secao < 0 || secao > 3 || Botao(secao) == pressionado) return;
    if (pressionado) {
        // The one pressed is released first, so leaving a section comes before entering the next.
        for (int j = 0; j < 4; ++j)
            if (j != secao && Botao(j)) {
                Botoes[static_cast<std::size_t>(j)]->setChecked(false);
                Botoes_Relata(j, false);
            }
        // Leaving may have fallen back to another section, pressed by code meanwhile.
        for (int j = 0; j < 4; ++j)
            if (Botao(j)) return;
    }
    Botoes[static_cast<std::size_t>(secao)]->setChecked(pressionado);
    Botoes_Relata(secao, pressionado);
}

void Capa::Botoes_Click(int secao) {
    // A ribbon button of the group stays pressed when clicked again.
    if (Botao(secao)) return;
    shell::PassoRegistrado(ctx_, "Capa Botoes", [&] { DefineBotao(secao, true); });
    // A failure in the middle of a switch must not lock the buttons.
    estado_.TrocandoSecao = 0;
}

void Capa::Botoes_Relata(int secao, bool valor) {
    if (estado_.TrocandoSecao != 0) return;
    estado_.TrocandoSecao = 1;
    UnificaBotao(secao, valor);
}

void Capa::HabilitaSecoes(bool habilitadas) {
    for (int i = 1; i < 4; ++i) Botoes[static_cast<std::size_t>(i)]->setEnabled(habilitadas);
}

// ---- view buttons and the scale slider --------------------------------------------------------

void Capa::BotaoZoom_Click(int indice) {
    if (indice < 0 || indice > 7) return;
    auto& d = ctx_.Desenho;
    const int comando = kBotoesVista[indice].Comando;
    if (comando != 0) {
        CadExecute(d.DesenhoPrincipal, d.JanelaDesenho, comando);
        return;
    }
    d.DesenhoSelecionado = d.DesenhoPrincipal;
    ImprimirDesenho(ctx_);
}

void Capa::DefineEscala(int maximo, int posicao) {
    ajustandoEscala_ = true;
    EscalaTudo->setMaximum(maximo);
    EscalaTudo->setValue(posicao);
    ajustandoEscala_ = false;
    EscalaTudo->update();
}

void Capa::EscalaTudo_Change(int posicao) {
    const std::string texto = AlteraEscala(ctx_.Desenho, posicao);
    if (!texto.empty()) Escalo->setText(QString::fromStdString(texto));
    if (EhVerdadeiro(ctx_.Desenho.TelaDesenho)) MostraDiagrama();
}

// ---- outputs ----------------------------------------------------------------------------------

QWidget* Capa::AbreSaida(shell::Saida saida) {
    switch (saida) {
    case shell::Saida::Desenho:
        if (!desenho_) {
            desenho_ = new Desenho(*this, painel2_);
            if (Rotinas.EventosDesenho.AoClicarDesenho)
                desenho_->Eventos.AoClicarDesenho = Rotinas.EventosDesenho.AoClicarDesenho;
            desenho_->hide();
            desenho_->Form_Load();
        }
        desenho_->show();
        return desenho_;
    case shell::Saida::Tabela:
        if (!tabela_ && Rotinas.CriaTabela) tabela_ = Rotinas.CriaTabela(painel2_);
        if (tabela_) tabela_->show();
        return tabela_;
    case shell::Saida::Folha:
        if (!folha_ && Rotinas.CriaFolha) folha_ = Rotinas.CriaFolha(painel2_);
        if (folha_) folha_->show();
        return folha_;
    }
    return nullptr;
}

void Capa::FechaSaida(shell::Saida saida) {
    QPointer<QWidget> janela;
    switch (saida) {
    case shell::Saida::Desenho:
        if (desenho_) desenho_->Form_QueryUnload();
        janela = desenho_.data();
        break;
    case shell::Saida::Tabela: janela = tabela_; break;
    case shell::Saida::Folha: janela = folha_; break;
    }
    if (!janela) return;
    if (acoplada_ == janela) Acopla(nullptr);
    janela->hide();
    janela->deleteLater();
    if (saida == shell::Saida::Desenho) desenho_ = nullptr;
    else if (saida == shell::Saida::Tabela) tabela_ = nullptr;
    else folha_ = nullptr;
}

void Capa::Acopla(QWidget* janela) {
    auto* grade = static_cast<QVBoxLayout*>(painel2_->layout());
    // A window of fixed size (the calculation screen) stands centred in a scroll area, so all of it
    // stays reachable in a main window smaller than it.
    auto noPainel = [this](QWidget* w) -> QWidget* {
        if (!w || w->property("encaixe").toString() != QLatin1String("centraliza")) return w;
        if (!rolagem_) {
            rolagem_ = new QScrollArea(painel2_);
            rolagem_->setObjectName(QStringLiteral("RolagemPainel"));
            rolagem_->setAlignment(Qt::AlignCenter);
            rolagem_->setFrameShape(QFrame::NoFrame);
            rolagem_->setWidgetResizable(false);
        }
        if (rolagem_->widget() != w) {
            if (rolagem_->widget()) rolagem_->takeWidget()->setParent(painel2_);
            rolagem_->setWidget(w);
        }
        return rolagem_;
    };
    QWidget* antigo = noPainel(acoplada_);
    QWidget* novo = noPainel(janela);
    if (antigo && antigo != novo) {
        grade->removeWidget(antigo);
        antigo->hide();
    }
    acoplada_ = janela;
    if (!janela) return;
    if (novo != janela) janela->show();
    novo->setParent(painel2_);
    if (grade->indexOf(novo) < 0) grade->addWidget(novo, 1);
    novo->show();
    if (janela == desenho_) desenho_->Form_Activate();
}

void Capa::MostraDiagrama() {
    if (!Rotinas.MostraDiagrama) return;
    try {
        Rotinas.MostraDiagrama();
    } catch (const ErroExecucao& e) {
        // A diagram reruns the calculation when the files are not current: a folder or database held
        // past the wait, or a disk that refused the run, ends there in the same plain message, not
        // in an empty drawing.
        if (!AvisaSeEmUso(e) && !AvisaSeDisco(e)) throw;
    }
}

bool Capa::AvisaSeEmUso(const ErroExecucao& e) {
    return AvisaAcaoDeOutroPrograma(ctx_, e, ctx_.BancoDados ? ctx_.BancoDados->Path() : std::string());
}

bool Capa::AvisaSeDisco(const ErroExecucao& e) {
    if (!EhErroDisco(e.Numero)) return false;
    TrataErro(ctx_, "VerificaErros", e.Descricao, e.Numero);
    return true;
}

bool Capa::AvisaSeRecusado(const ErroExecucao& e) {
    const auto* recusa = dynamic_cast<const CalculoRecusado*>(&e);
    if (!recusa || !ctx_.dialogos) return false;
    // A value the calculation screen would not have stored is told as the screen tells it at Gravar,
    // on its page; anything else in the run's own words.
    if (const auto& v = recusa->Recusa.Validacao) {
        ctx_.dialogos->Informacao(v->Titulo, v->Mensagem);
        if (cargas_ && cargas_->Pasta) cargas_->Pasta->setCurrentIndex(v->Pagina);
    } else {
        ctx_.dialogos->Informacao(TituloPrograma, e.Descricao);
    }
    return true;
}

void Capa::DesenhaArmadura() {
    if (Rotinas.DesenhaArmadura) Rotinas.DesenhaArmadura();
}

void Capa::ImprimeTabela(int ajuste, const std::string& titulo) {
    if (Rotinas.ImprimeTabela && tabela_) Rotinas.ImprimeTabela(tabela_, ajuste, titulo);
}

void Capa::ImprimeFolha() {
    if (Rotinas.ImprimeFolha && folha_) Rotinas.ImprimeFolha(folha_);
}

void Capa::ImprimeDesenho() { ImprimirDesenho(ctx_); }

// ---- section switching ------------------------------------------------------------------------

void Capa::UnificaBotao(int secao, bool ligado) {
    if (ligado) TocaSom(8);
    if (secao >= 1 && secao <= 3) {
        if (secao == 3 && EhVerdadeiro(ctx_.Desenho.BitolaAlterada) && Rotinas.ConfirmarMudancaBitolas &&
            !Rotinas.ConfirmarMudancaBitolas() && !ligado) {
            // The gauge question closed without an answer: the user stays in the reinforcement
            // section, its button and tool pressed again, the change still pending.
            Botoes[3]->setChecked(true);
            principal_.Ferramentas().DefineEstadoSilencioso(QString::fromLatin1(kFerramentasSecoes[3]), true);
            estado_.TrocandoSecao = 0;
            return;
        }
        if (TotalCalculos() == 0) {
            // Only the calculation screen can be shown: back to section 0.
            estado_.TrocandoSecao = 0;
            DefineBotao(0, true);
            estado_.TrocandoSecao = 0;
            return;
        }
    }
    // A result section shows the current calculation's results of a run that passed its checks: when
    // a run of another calculation has taken the data folder meanwhile, a file of this one's is gone or
    // altered since, or the last run failed a check, this one is run again, as on leaving the
    // calculation screen. The folder is held for the check only: the section's boxes may wait for the
    // user, and a run started meanwhile must not wait for them. Each drawing checks the files again
    // under the hold of its own reading.
    if (ligado && secao >= 1 && secao <= 3 && !VerificaErros()) {
        estado_.TrocandoSecao = 0;
        return;
    }
    switch (secao) {
    case 0: Secao0(ligado); break;
    case 1: Secao1(ligado); break;
    case 2: Secao2(ligado); break;
    case 3: Secao3(ligado); break;
    default: break;
    }
    if (estado_.TrocandoSecao == 1 && secao >= 0 && secao <= 3)
        principal_.DefineEstadoFerramenta(QString::fromLatin1(kFerramentasSecoes[secao]), ligado);
    estado_.TrocandoSecao = 0;
}

bool Capa::ConfirmaSaida() {
    if (!Botao(3) || !EhVerdadeiro(ctx_.Desenho.BitolaAlterada) || !Rotinas.ConfirmarMudancaBitolas) return true;
    return Rotinas.ConfirmarMudancaBitolas();
}

void Capa::MostraCargas() {
    if (cargas_) {
        cargas_->Abre();
        // A run since the screen was last shown (from any section) read the row anew: the boxes show
        // what it took.
        shell::PassoRegistrado(ctx_, "MostraCargas", [&] { cargas_->MostraValoresGuardados(); });
    }
    principal_.VerBarra(1);
    Acopla(cargas_);
}

void Capa::Secao0(bool ligado) {
    const bool visualizando = CalculoEmVisualizacao();
    if (ligado) {
        MostraCargas();
        if (visualizando) {
            principal_.VerBarra(1);
            for (const char* id : {"ID_Retornar", "ID_Inserir", "ID_Alterar", "ID_Excluir"}) Disponivel(id, true);
        } else {
            principal_.VerBarra(2);
            for (const char* id : {"ID_Gravar", "ID_Cancelar"}) Disponivel(id, true);
        }
        Disponivel("ID_Salvarcomo", false);
        MostraAmplitude(false);
        return;
    }
    if (visualizando)
        for (const char* id : {"ID_Inserir", "ID_Alterar", "ID_Excluir"}) Disponivel(id, false);
    // The result sections store and give up no edit, whatever the tools were left offering.
    for (const char* id : {"ID_Gravar", "ID_Cancelar"}) Disponivel(id, false);
    Disponivel("ID_Salvarcomo", false);
    if (cargas_) cargas_->hide();
    if (TotalCalculos() != 0) VerificaErros();
}

void Capa::Secao1(bool ligado) {
    MostraAmplitude(false);
    if (ligado) {
        Acopla(AbreSaida(shell::Saida::Desenho));
        if (Rotinas.DesenharPortico) Rotinas.DesenharPortico();
        Disponivel("ID_Salvarcomo", true);
        return;
    }
    Disponivel("ID_Salvarcomo", false);
    Acopla(nullptr);
    FechaSaida(shell::Saida::Desenho);
}

void Capa::Secao2(bool ligado) {
    if (ligado) {
        principal_.VerBarra(4);
        Acopla(AbreSaida(shell::Saida::Desenho));
        auto& d = ctx_.Desenho;
        const std::pair<const char*, Booleano16 EstadoDesenho::*> ferramentas[] = {
            {"ID_EsfCortante", &EstadoDesenho::MostraCortante}, {"ID_EsfDeformacao", &EstadoDesenho::MostraDeformacao},
            {"ID_EsfFletor", &EstadoDesenho::MostraFletor},     {"ID_EsfNormal", &EstadoDesenho::MostraNormal},
            {"ID_Carregamento", &EstadoDesenho::MostraCarregamento}};
        for (const auto& [id, flag] : ferramentas)
            if (principal_.Ferramentas().Estado(QString::fromLatin1(id)) == 1) {
                d.*flag = Verdadeiro;
                break;
            }
        MostraDiagrama();
        Disponivel("ID_Salvarcomo", true);
        return;
    }
    Disponivel("ID_Salvarcomo", false);
    Acopla(nullptr);
    FechaSaida(shell::Saida::Desenho);
    principal_.VerBarra(1);
    Disponivel("ID_Dimensionamento", false);
}

void Capa::Secao3(bool ligado) {
    if (ligado) {
        principal_.VerBarra(3);
        AbreSaida(shell::Saida::Desenho);
        Disponivel("ID_Dimensionamento", true);
        estado_.TelaTabela = Verdadeiro;
        MostraAmplitude(false);
        // The main window's reinforcement tool docks the drawing window and draws the column's
        // reinforcement; pressed by the panel it plays no click sound.
        estado_.Sinalizador = Verdadeiro;
        principal_.DefineEstadoFerramenta(QStringLiteral("ID_ArmaduraPilar"), false);
        principal_.DefineEstadoFerramenta(QStringLiteral("ID_ArmaduraPilar"), true);
        estado_.Sinalizador = Falso;
        return;
    }
    if (EhVerdadeiro(estado_.TelaArmadura)) FechaSaida(shell::Saida::Desenho);
    else if (EhVerdadeiro(estado_.TelaMemoria)) FechaSaida(shell::Saida::Folha);
    else if (EhVerdadeiro(estado_.TelaTabela)) FechaSaida(shell::Saida::Tabela);
    Acopla(nullptr);
    principal_.VerBarra(1);
    Disponivel("ID_Dimensionamento", false);
}

bool Capa::VerificaErros() {
    // Files a whole run of this calculation wrote stay its own when one of its checks failed (the
    // outputs draw the verdict from them), but the design they hold was refused: after its message
    // CalculoEfetuado stays False, so no section shows it until the calculation runs again, its checks
    // and its message with it. Files gone or altered since are calculated again whatever the memory
    // says of them; a database held by another program tells nothing, and leaves it to the memory.
    try {
        ResultadosInteiros(ctx_);
        if (EhVerdadeiro(ctx_.CalculoEfetuado)) return true;
        CalculaDoGuardado(ctx_, ctx_.CalculoAtual.CodigoCalculo, EtapasDoProjeto());
        if (EhVerdadeiro(ctx_.ErroCalculo)) RotinaErro();
    } catch (const ErroExecucao& e) {
        // A folder or a database held by another process, a disk that refused a file of the run or
        // the look at one of its files, or rows the run refuses (a form-work another program deleted)
        // are no fault of the program: said plainly, and the input goes back on screen as after a
        // failed run. So does any other failure, once it was reported.
        const bool dito = AvisaSeEmUso(e) || AvisaSeDisco(e) || AvisaSeRecusado(e);
        // The run's failure is what is told (here or above); going back to the input is best effort.
        IgnoraFalha([&] { VoltaAosDados(); });
        if (!dito) throw;
        return false;
    } catch (...) {
        // The failure goes on up to be told; going back to the input is best effort.
        IgnoraFalha([&] { VoltaAosDados(); });
        throw;
    }
    if (EhVerdadeiro(ctx_.CalculoEfetuado)) return true;
    VoltaAosDados();
    return false;
}

void Capa::VoltaAosDados() {
    // Inside the switch these changes are not reported.
    for (int i = 0; i < 4; ++i) DefineBotao(i, false);
    DefineBotao(0, true);
    // No section tool stays pressed for a section not reached: the next choice of any of them from
    // the menu presses it, and acts.
    for (const char* id : kFerramentasSecoes)
        principal_.Ferramentas().DefineEstadoSilencioso(QString::fromLatin1(id), false);
    MostraCargas();
    for (const char* id : {"ID_Inserir", "ID_Alterar", "ID_Excluir"}) Disponivel(id, true);
    Disponivel("ID_Salvarcomo", false);
    MostraAmplitude(false);
}

void Capa::RotinaErro() {
    const MensagemErroCalculo m = MensagemDoErro(ctx_);
    if (m.Mostra) {
        if (ctx_.dialogos) ctx_.dialogos->Mostra(m.Caixa);
        if (cargas_ && cargas_->Pasta) cargas_->Pasta->setCurrentIndex(m.Pagina);
        if (m.ProcessaEventos) {
            if (ctx_.progresso) ctx_.progresso->ProcessaEventos();
            else QCoreApplication::processEvents();
        }
    }
    ctx_.CalculoEfetuado = Falso;
    ctx_.ErroCalculo = Falso;
}

// ---- helpers ----------------------------------------------------------------------------------

void Capa::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) principal_.MostraAjuda(shell::AjudaConteudo);
    else QWidget::keyPressEvent(e);
}

void Capa::Disponivel(const char* id, bool disponivel) {
    principal_.Ferramentas().DefineFlagA(QString::fromLatin1(id), disponivel);
}

long long Capa::TotalCalculos() const { return cargas_ ? cargas_->TotalCalculos : 0; }

bool Capa::CalculoEmVisualizacao() const { return cargas_ ? cargas_->CalculoEmVisualizacao : true; }

void Capa::TocaSom(int n) {
    // A sound that cannot play changes nothing shown or stored.
    if (ctx_.sons) IgnoraFalha([&] { ctx_.sons->TocaSom(n); });
}

} // namespace vendrix
