#include "shell/principal.h"

#include "data/arquivos_resultado.h"

#include "shell/aviso_atualizacao.h"
#include "shell/cad_padrao.h"
#include "shell/configuracoes.h"
#include "shell/dica_dia.h"
#include "shell/estado_shell.h"
#include "shell/modos_ferramentas.h"
#include "shell/posicao_janela.h"
#include "shell/preferencias.h"
#include "shell/sobre.h"
#include "shell/texto.h"
#include "shell/versao.h"

#include "base/erro.h"
#include "base/registro_erros.h"
#include "data/banco_dados.h"
#include "data/programa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QWhatsThis>

namespace vendrix::shell {

namespace {

// Widths of status panels 2 and 3 (2000 and 2500 twips at 15 twips a pixel).
constexpr int kLarguraPainel2 = 133;
constexpr int kLarguraPainel3 = 167;

const char* const kTextoPadraoStatus = "Barra de Informações - Pressione <F1> para ajuda";
const char* const kTextoMudaBitola = "Se deseja mudar bitola, basta clicar nela";

} // namespace

Principal::Principal(Programa& ctx, EstadoShell& estado, Configuracoes& cfg, QWidget* pai)
    : QMainWindow(pai), ctx_(ctx), estado_(estado), cfg_(cfg), ferramentas_(new RegistroFerramentas(this)),
      comandos_(new RegistroComandos(this)), escolha_(EscolhaComDialogo(this)), abridor_(AbridorSistema()) {
    setObjectName(QStringLiteral("Principal"));
    setWindowTitle(QString::fromUtf8(TituloPrincipal));
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("Pintura"));
    area_->setBackground(QColor(112, 128, 144));
    setCentralWidget(area_);
    // A child window shown later is placed by the same rule as on a resize.
    connect(area_, &QMdiArea::subWindowActivated, this, [this] { EncaixaJanelas(); });
    CriaMenusEBarras();
    CriaStatus();

    // A tool without a command stays greyed; the menus always open.
    for (const QString& id : ferramentas_->Ids())
        if (ferramentas_->Definicao(id)->Tipo != TipoFerramenta::Menu) ferramentas_->DefineDisponivel(id, false);
    // A command that fails is told as any step of the user's action: what another program or the disk
    // did in its words, anything else in the error box and the log.
    comandos_->DefineTratamento([this](const QString& id, const std::exception& e) {
        ReportaFalha(ctx_, id.toStdString().c_str(), e);
    });
    comandos_->DefineGuarda([this] { return GuardaJanela(); });
    connect(comandos_, &RegistroComandos::Alterado, this, [this](const QString& id, bool existe) {
        if (auto* d = ferramentas_->Definicao(id); d && d->Tipo != TipoFerramenta::Menu)
            ferramentas_->DefineDisponivel(id, existe);
    });
    connect(ferramentas_, &RegistroFerramentas::Clicada, this, &Principal::Menu_ExecutaComando);
    connect(ferramentas_, &RegistroFerramentas::Apontada, this, &Principal::Menu_MostraDica);
    RegistraComandosPrograma();
    AtualizaComandosTelas();
    qApp->installEventFilter(this);
}

Principal::~Principal() {
    // The screens speak to this window as they go (a tool bar set back, a title): they go first,
    // while it is still whole.
    for (QMdiSubWindow* janela : area_->subWindowList()) delete janela;
    // The children (the MDI area with its windows, the menus, the registries) are destroyed by the
    // base class once this part of the window is gone; their last signals, such as a window activated
    // as another one closes, must not reach it.
    for (QObject* filho : findChildren<QObject*>()) disconnect(filho, nullptr, this, nullptr);
}

void Principal::CriaMenusEBarras() {
    for (const QString& id : MenusDaBarra()) {
        QMenu* menu = ferramentas_->Menu(id);
        menuBar()->addMenu(menu);
        // Opening a menu of the menu bar is a click on its tool.
        connect(menu, &QMenu::aboutToShow, this, [this, id] { Menu_ExecutaComando(id); });
    }
    for (const QString& id : ferramentas_->Ids())
        if (auto* menu = ferramentas_->Menu(id))
            connect(menu, &QMenu::aboutToHide, this, [this] { MostraStatus({}); });
    const auto& bandas = BandasBarras();
    for (std::size_t n = 0; n < bandas.size(); ++n) {
        auto* barra = new QToolBar(QStringLiteral("Barra%1").arg(n), this);
        barra->setObjectName(QStringLiteral("Barra%1").arg(n));
        barra->setMovable(false);
        barra->setFloatable(false);
        barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
        barra->setContextMenuPolicy(Qt::PreventContextMenu);
        for (const QString& id : bandas[n]) {
            if (id == QLatin1String("-")) barra->addSeparator();
            else barra->addAction(ferramentas_->Ferramenta(id));
        }
        barra->installEventFilter(this);
        addToolBar(Qt::TopToolBarArea, barra);
        barras_[n] = barra;
    }
}

void Principal::CriaStatus() {
    for (int i = 0; i < 3; ++i) {
        auto* painel = new QLabel(this);
        painel->setObjectName(QStringLiteral("Painel%1").arg(i + 1));
        paineis_[static_cast<std::size_t>(i)] = painel;
    }
    paineis_[0]->setMinimumWidth(1);
    paineis_[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    paineis_[1]->setMinimumWidth(kLarguraPainel2);
    paineis_[1]->setAlignment(Qt::AlignCenter);
    paineis_[2]->setMinimumWidth(kLarguraPainel3);
    paineis_[2]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The record counter keeps a panel of its own: a description shown while the pointer is over a
    // tool does not take its place.
    contador_ = new QLabel(this);
    contador_->setObjectName(QStringLiteral("Contador"));
    contador_->setAlignment(Qt::AlignCenter);
    contador_->setMinimumWidth(kLarguraPainel2);
    contador_->hide();
    statusBar()->addWidget(paineis_[0], 1);
    statusBar()->addPermanentWidget(contador_);
    statusBar()->addPermanentWidget(paineis_[1]);
    statusBar()->addPermanentWidget(paineis_[2]);
    statusBar()->setSizeGripEnabled(true);
}

QToolBar* Principal::Barra(int n) const { return n >= 0 && n < 5 ? barras_[static_cast<std::size_t>(n)] : nullptr; }

void Principal::AplicaPosicao() {
    QRect tela(0, 0, 800, 600);
    if (auto* s = screen() ? screen() : QGuiApplication::primaryScreen()) tela = s->availableGeometry();
    std::optional<PosicaoJanela> guardada;
    if (cfg_.Existe(Grupo::Posicao, Chave::MainWidth) && cfg_.Existe(Grupo::Posicao, Chave::MainHeight))
        guardada = PosicaoJanela{{cfg_.LeInteiro(Grupo::Posicao, Chave::MainLeft, 0),
                                  cfg_.LeInteiro(Grupo::Posicao, Chave::MainTop, 0)},
                                 {cfg_.LeInteiro(Grupo::Posicao, Chave::MainWidth, tela.width()),
                                  cfg_.LeInteiro(Grupo::Posicao, Chave::MainHeight, tela.height())}};
    // The frame is known only once the window is shown; until then it counts as none.
    const QRect moldura = frameGeometry();
    const QRect interno = geometry();
    const QMargins margens = isVisible() ? QMargins(interno.left() - moldura.left(), interno.top() - moldura.top(),
                                                    moldura.right() - interno.right(), moldura.bottom() - interno.bottom())
                                         : QMargins();
    const PosicaoJanela p = PosicionaJanela(guardada, tela, margens, minimumSizeHint());
    move(p.Canto);
    resize(p.Tamanho);
    // On the first start the window system fits the frame, title bar included, into the available
    // area: a frame it has not put around the window yet cannot be counted here, and a window of the
    // area's size would lose its bottom (the status bar) under it.
    if (!guardada) setWindowState(windowState() | Qt::WindowMaximized);
}

void Principal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (posicionada_ || !estado_.PrincipalCarregado) return;
    posicionada_ = true;
    // Placed again with the window system's frame, once it has put one around the window.
    QTimer::singleShot(0, this, [this] {
        if (!isMaximized()) AplicaPosicao();
    });
}

void Principal::MostraPosicaoRegistro(const QString& texto) {
    contador_->setText(texto);
    contador_->setVisible(!texto.isEmpty());
}

QString Principal::TextoContador() const { return contador_->text(); }

void Principal::Carrega() {
    AplicaPosicao();
    if (DefinirTextosCad) DefinirTextosCad();
    ctx_.EmInsercao = Falso;
    ctx_.EmAlteracao = Falso;
    ctx_.Desenho.VigaRotacionada = Falso;
    ctx_.ErroCalculo = Falso;
    ctx_.Forma.CodigoPecaAtual = 0;
    ferramentas_->DefineFlagA(QStringLiteral("ID_Salvarcomo"), false);
    estado_.ArquivoAjudaHtml = PastaAjuda(ctx_.CaminhoPrograma);
    ctx_.Desenho.EscalaDiagramas = EscalaDiagramasIniciais;
    estado_.NomesSecao = {"Retangular", "Duplo T", "Secao T", "Secao T assimétrico"};
    HabilitarFerramentas(QStringLiteral("Inicial"));
    MostraStatus({});

    AbreTabelas(ctx_);
    ctx_.TabPadrao->MoveFirst();
    ctx_.Calculo.UltimoCalculo = static_cast<std::int32_t>(ctx_.TabPadrao->Long("UltimoCalculo"));
    ctx_.CalculoEfetuado = ParaBooleano16(ctx_.TabPadrao->Bool("CalculoEfetuado"));
    if (!ExistemArquivosResultado(ctx_.PastaDados())) ctx_.CalculoEfetuado = Falso;

    VerBarra(0);
    ConfiguraCadPadrao(ctx_.CaminhoPrograma);
    if (ConfiguraCad) ConfiguraCad();
    estado_.PrincipalCarregado = true;
}

void Principal::HabilitarFerramentas(const QString& modo) {
    shell::HabilitarFerramentas(*ferramentas_, modo);
    FerramentasDoRegistro();
}

void Principal::VerBarra(int n) {
    for (auto* barra : barras_) barra->hide();
    if (auto* barra = Barra(n)) barra->show();
}

void Principal::MostraStatus(const QString& texto) {
    if (!texto.isEmpty()) paineis_[0]->setText(texto);
    else paineis_[0]->setText(QString::fromUtf8(ctx_.Desenho.ModoMudaBitola ? kTextoMudaBitola : kTextoPadraoStatus));
}

QString Principal::TextoPainel(int painel) const {
    return painel >= 1 && painel <= 3 ? paineis_[static_cast<std::size_t>(painel - 1)]->text() : QString();
}

void Principal::DefineTextoPainel(int painel, const QString& texto) {
    if (painel >= 1 && painel <= 3) paineis_[static_cast<std::size_t>(painel - 1)]->setText(texto);
}

void Principal::TocaSom(int n) {
    if (ctx_.sons) ctx_.sons->TocaSom(n);
}

void Principal::ProcessaEventos() {
    if (ctx_.progresso) ctx_.progresso->ProcessaEventos();
    else QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Principal::Menu_ExecutaComando(const QString& id) {
    // Only the click's sound: a sound that cannot play changes nothing shown or stored.
    IgnoraFalha([&] {
        if (id == QLatin1String("ID_CadastroDezavaza") || id == QLatin1String("ID_Desenho") ||
            id == QLatin1String("ID_Esforco") || id == QLatin1String("ID_Armadura")) {
            // The section tools mirror the result panel's buttons: no sound.
        } else if (id == QLatin1String("ID_ArmaduraPilar")) {
            // Silent while the result panel presses it itself.
            if (estado_.Sinalizador == 0) TocaSom(8);
        } else {
            TocaSom(8);
        }
    });
    comandos_->Executa(id);
}

void Principal::Menu_MostraDica(const QString& id) {
    // A sound that cannot play changes nothing shown or stored.
    IgnoraFalha([&] { TocaSom(6); });
    const QString descricao = DescricaoFerramenta(id);
    if (!descricao.isEmpty()) paineis_[0]->setText(descricao);
}

void Principal::DefineEstadoFerramenta(const QString& id, bool pressionado) {
    const auto* def = ferramentas_->Definicao(id);
    if (!def || def->Tipo != TipoFerramenta::DoisEstados) return;
    ferramentas_->DefineEstadoSilencioso(id, pressionado);
    Menu_ExecutaComando(QString::fromUtf8(def->Id));
}

void Principal::MostraMenuFlutuante(const QString& id, QWidget* tela) {
    QMenu* menu = ferramentas_->Menu(id);
    if (!menu) return;
    formularioMenu_ = tela;
    menu->exec(QCursor::pos());
    // The chosen command has run; the window belongs to this pop-up only.
    formularioMenu_ = nullptr;
}

void Principal::MostraAjuda(int n) {
    if (shell::MostraAjuda(abridor_, QString::fromStdString(estado_.ArquivoAjudaHtml), n) || !ctx_.dialogos) return;
    ctx_.dialogos->Informacao("Ajuda", "Não foi possível abrir a ajuda: nenhum navegador encontrado.\r"
                                       "As páginas estão na pasta " + estado_.ArquivoAjudaHtml);
}

void Principal::MostraDicaDia() {
    DicaDia dica(cfg_, ctx_.sons, [this](int n) { MostraAjuda(n); },
                 QString::fromStdString(ctx_.CaminhoPrograma) + QStringLiteral("DicasDoDia.txt"), this);
    dica.exec();
}

void Principal::MostraPreferencias() {
    Preferencias preferencias(cfg_, estado_.SomLigado, ctx_.sons, this);
    preferencias.exec();
}

void Principal::MostraSobre() {
    const QString site = cfg_.SiteFabricante();
    const QString email = cfg_.EmailFabricante();
    Sobre sobre(
        site, email, ctx_.sons, [this, site] { AbrirSite(abridor_, site); },
        [this, email] { EnviaEmail(abridor_, email); }, this);
    sobre.exec();
}

// The user's own check: a failure goes on to the command's handler, which tells it.
void Principal::Checar() {
    ConfereAtualizacao(ctx_, estado_, cfg_, this, true, limites_, [this](int n) { MostraAjuda(n); });
    if (estado_.AtualizacaoAceita) close();
}

void Principal::RegistraComandosPrograma() {
    comandos_->Registra(QStringLiteral("ID_Sair"), [this] { close(); });
    comandos_->Registra(QStringLiteral("ID_TopicosAjuda"), [this] { MostraAjuda(AjudaConteudo); });
    comandos_->Registra(QStringLiteral("ID_Conteudo"), [this] { MostraAjuda(AjudaIndice); });
    comandos_->Registra(QStringLiteral("ID_Dicadodia"), [this] { MostraDicaDia(); });
    comandos_->Registra(QStringLiteral("ID_Oquee"), [this] {
        if (formularioMenu_) QWhatsThis::enterWhatsThisMode();
    });
    comandos_->Registra(QStringLiteral("ID_Oqueeisto"), [] { QWhatsThis::enterWhatsThisMode(); });

    comandos_->Registra(QStringLiteral("ID_Opcoes"), [this] { MostraPreferencias(); });
    comandos_->Registra(QStringLiteral("ID_Sobre"), [this] { MostraSobre(); });
    comandos_->Registra(QStringLiteral("ID_Checar"), [this] { Checar(); });
    // Without the maker's mail address there is nobody to write to.
    if (EnderecoEmail(cfg_.EmailFabricante()).isValid())
        comandos_->Registra(QStringLiteral("ID_Enviar"), [this] { EnviaEmail(abridor_, cfg_.EmailFabricante()); });
}

void Principal::Registra(bool ativo, const QString& id, Comando comando) {
    if (ativo) comandos_->Registra(id, std::move(comando));
    else comandos_->Remove(id);
}

void Principal::RegistraTela(TipoTela tipo, TelaRegistros* tela) {
    telas_[static_cast<std::size_t>(tipo)] = tela;
    AtualizaComandosTelas();
}

void Principal::RegistraPainel(PainelResultados* painel) {
    painel_ = painel;
    AtualizaComandosTelas();
}

void Principal::RegistraGravador(GravadorDesenho gravador) {
    gravador_ = std::move(gravador);
    AtualizaComandosTelas();
}

void Principal::AtualizaComandosTelas() {
    RegistraComandosTelas();
    RegistraComandosResultados();
}

TelaRegistros* Principal::TelaAberta() const {
    if (ctx_.TelaElementos) return Tela(TipoTela::Elementos);
    if (ctx_.TelaFerragem) return Tela(TipoTela::Ferragem);
    return Tela(TipoTela::Cargas);
}

TelaRegistros* Principal::TelaMostrada() const {
    return ctx_.TelaElementos || ctx_.TelaFerragem || estado_.TelaCalculo ? TelaAberta() : nullptr;
}

void Principal::DefineModoEdicao(const std::string& modo) {
    auto m = ModoDeTexto(modo);
    if (!m) return;
    auto controles = [](TelaRegistros* t) -> ControlesEdicao& {
        if (!t) throw ErroExecucao(91, "Variável de objeto ou variável do bloco With não definida");
        return t->Controles();
    };
    if (ctx_.TelaElementos) AplicaModoElementos(controles(Tela(TipoTela::Elementos)), *m);
    else if (ctx_.TelaFerragem) AplicaModoFerragem(controles(Tela(TipoTela::Ferragem)), *m);
    else AplicaModoCargas(controles(Tela(TipoTela::Cargas)), *m);
}

void Principal::LimparBotoes() {
    auto& d = ctx_.Desenho;
    d.MostraCarregamento = Falso;
    d.MostraNormal = Falso;
    d.MostraCortante = Falso;
    d.MostraFletor = Falso;
    d.MostraDeformacao = Falso;
}

void Principal::ApagaTelas() {
    // Closing a result window: one that will not close still shows what was true when it opened.
    IgnoraFalha([&] {
        if (!painel_) return;
        if (estado_.TelaArmadura) painel_->FechaSaida(Saida::Desenho);
        else if (estado_.TelaMemoria) painel_->FechaSaida(Saida::Folha);
        else if (estado_.TelaTabela) painel_->FechaSaida(Saida::Tabela);
    });
    // Undocking: nothing stored or shown as current depends on it, and the next window docked takes
    // its place.
    IgnoraFalha([&] {
        if (painel_) painel_->Acopla(nullptr);
    });
}

void Principal::LimparCanais() {
    if (!painel_) return;
    Saida saida;
    switch (estado_.CanalAtual) {
    case 1: saida = Saida::Desenho; break;
    case 2: saida = Saida::Tabela; break;
    case 3: saida = Saida::Folha; break;
    default: return;
    }
    // Closing a channel's window: nothing stored or shown as current depends on it.
    IgnoraFalha([&] { painel_->Acopla(nullptr); });
    IgnoraFalha([&] { painel_->FechaSaida(saida); });
}

void Principal::RotinaAbertura() {
    auto* cargas = Tela(TipoTela::Cargas);
    // A screen loaded by opening it orders and shows its calculations as it loads: shown twice, a row
    // would say twice what it lacks.
    const bool carregada = cargas && cargas->Carregada();
    if (cargas && !AbreTela("Abrindo Dimensionamento", [&] { cargas->Prepara(); })) return;
    VerBarra(1);
    HabilitarFerramentas(QStringLiteral("Dimensionamento"));
    setWindowTitle(windowTitle() + QStringLiteral(" - [Informações e Cálculo]"));
    estado_.TelaCalculo = Verdadeiro;
    if (painel_) {
        painel_->Mostra();
        painel_->DefineBotao(0, true);
        painel_->UnificaBotao(0, true);
    } else if (cargas) {
        PassoRegistrado(ctx_, "Abrindo Dimensionamento", [&] { cargas->Abre(); });
    }
    if (cargas && carregada) PassoRegistrado(ctx_, "Abrindo Dimensionamento", [&] { cargas->Ordena(); });
}

void Principal::GravandoDesenho() {
    if (!ctx_.dialogos) return;
    shell::GravandoDesenho(cfg_, QString::fromStdString(ctx_.CaminhoPrograma), escolha_, gravador_, *ctx_.dialogos);
}

void Principal::closeEvent(QCloseEvent* e) {
    e->accept();
    if (saiu_) return;
    // A pending insert or alteration is never saved by a close; one that changed something is
    // dropped only when the user says so, otherwise the program stays open on the edit; a question
    // that could not be asked is told, and the program stays open too.
    bool descarta = false;
    PassoRegistrado(ctx_, "Principal Unload", [&] {
        TelaRegistros* tela = nullptr;
        if (ctx_.EmInsercao || ctx_.EmAlteracao) tela = TelaAberta();
        descarta = !tela || tela->ConfirmaDescarte();
    });
    if (!descarta) {
        e->ignore();
        return;
    }
    saiu_ = true;
    auto passo = [this](auto&& f) { PassoRegistrado(ctx_, "Principal Unload", f); };
    passo([&] {
        if (!ctx_.EmInsercao && !ctx_.EmAlteracao) return;
        TelaRegistros* tela = TelaAberta();
        if (!tela) throw ErroExecucao(91, "Variável de objeto ou variável do bloco With não definida");
        tela->Gravando(false);
    });
    passo([&] {
        if (isMinimized()) return;
        cfg_.GravaInteiro(Grupo::Posicao, Chave::MainLeft, x());
        cfg_.GravaInteiro(Grupo::Posicao, Chave::MainTop, y());
        cfg_.GravaInteiro(Grupo::Posicao, Chave::MainWidth, width());
        cfg_.GravaInteiro(Grupo::Posicao, Chave::MainHeight, height());
        cfg_.Sincroniza();
    });
    passo([&] { FechaBancoDados(ctx_); });
    passo([&] {
        if (painel_) painel_->Acopla(nullptr);
    });
    passo([&] {
        for (auto* tela : telas_)
            if (tela) tela->Fecha();
        if (painel_) painel_->Esconde();
        area_->closeAllSubWindows();
    });
}

void Principal::EncaixaJanelas() {
    const QSize interno = area_->viewport()->size();
    for (QMdiSubWindow* janela : area_->subWindowList()) {
        QWidget* w = janela->widget();
        const QString encaixe = (w ? w->property("encaixe") : janela->property("encaixe")).toString();
        if (encaixe == QLatin1String("preenche")) {
            janela->setGeometry(0, 0, interno.width(), interno.height());
        } else if (encaixe == QLatin1String("centraliza")) {
            janela->move((interno.width() - janela->width()) / 2, (interno.height() - janela->height()) / 2);
        }
    }
}

void Principal::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    EncaixaJanelas();
}

void Principal::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        int contexto = AjudaPrincipal;
        if (auto* janela = area_->activeSubWindow()) {
            QWidget* w = janela->widget() ? janela->widget() : janela;
            bool ok = false;
            const int n = w->property("contextoAjuda").toInt(&ok);
            if (ok && n != 0) contexto = n;
        }
        MostraAjuda(contexto);
        return;
    }
    QMainWindow::keyPressEvent(e);
}

bool Principal::eventFilter(QObject* alvo, QEvent* e) {
    // "O que é isto?" has no menu entry nor tool: it answers to the desktop's what's-this key,
    // wherever the focus is in this window (its screens keep F1 for their own help).
    if (e->type() == QEvent::KeyPress && alvo->isWidgetType()) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F1 && (k->modifiers() & Qt::ShiftModifier) && isActiveWindow() &&
            !QApplication::activeModalWidget()) {
            Menu_ExecutaComando(QStringLiteral("ID_Oqueeisto"));
            return true;
        }
    }
    // Leaving a toolbar brings the default status text back.
    if (e->type() == QEvent::Leave) {
        for (auto* barra : barras_)
            if (alvo == barra) MostraStatus({});
    }
    return QMainWindow::eventFilter(alvo, e);
}

} // namespace vendrix::shell
