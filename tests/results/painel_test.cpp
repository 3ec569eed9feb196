// The result panel and its drawing window: layout, view buttons, the scale slider, the window's
// life and flags, printing the selected drawing and the messages of a failed calculation.
#include "painel_apoio.h"

#include "base/erro_disco.h"
#include "data/banco_dados.h"
#include "data/trava_dados.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"
#include "dbengine/database.h"
#include "drawings/frame/mostra_diagrama.h"
#include "shell/progresso_qt.h"

#include "cad/imprimir_desenho.h"
#include "cadengine/cad_api.h"
#include "cadengine/view/cad_view.h"
#include "cadengine/view/cad_view_api.h"
#include "support/dialogo_modal.h"
#include "support/pinturas_rotulos.h"
#include "support/recusa_arquivos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

class Painel : public ::testing::Test {
protected:
    void SetUp() override {
        t.Abre();
        t.p.ctx.CalculoEfetuado = Verdadeiro;
    }
    PainelTeste t;
};

TEST_F(Painel, FaixaEPainelEncaixado) {
    EXPECT_EQ(t.capa->Bandeija->width(), 160); // 2400 twips
    EXPECT_EQ(t.capa->Sep->widget(0), t.capa->Bandeija);
    EXPECT_EQ(t.capa->Botoes[0]->toolTip(), QStringLiteral("Cadastro e dados dos pórticos"));
    EXPECT_EQ(t.capa->Botoes[3]->toolTip(), QStringLiteral("Mostra dimensionamento do pórtico"));
    EXPECT_EQ(t.capa->BotaoZoom[7]->toolTip(), QStringLiteral("Visualizar Impressão"));
    EXPECT_EQ(t.capa->Veloz->text(), QStringLiteral("Amplitude do Desenho"));
    EXPECT_EQ(t.capa->EscalaTudo->toolTip(), QStringLiteral("Escala do gráfico"));
    // The view buttons exist only with the drawing window.
    for (auto* b : t.capa->BotaoZoom) EXPECT_FALSE(b->isVisible());
    t.Clica(1);
    for (auto* b : t.capa->BotaoZoom) EXPECT_TRUE(b->isVisible());
    // The panel covers the main window's client area, and follows it.
    auto* sub = qobject_cast<QMdiSubWindow*>(t.capa->parentWidget());
    ASSERT_NE(sub, nullptr);
    t.principal->resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(sub->size(), t.principal->Area()->viewport()->size());
    EXPECT_EQ(t.capa->Bandeija->width(), 160);
    // The drawing's view fills the drawing window after the resize.
    QWidget* vista = CadWndWidget(t.p.ctx.Desenho.JanelaDesenho);
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(vista->size(), t.capa->JanelaDesenho()->size());
    EXPECT_GT(t.capa->JanelaDesenho()->width(), 600);
    t.Clica(0);
    for (auto* b : t.capa->BotaoZoom) EXPECT_FALSE(b->isVisible());
}

TEST_F(Painel, JanelaDeDesenhoCarregaAtivaEDescarrega) {
    t.Clica(2);
    auto& d = t.p.ctx.Desenho;
    EXPECT_EQ(d.TelaDesenho, Verdadeiro);
    EXPECT_EQ(d.ModoMudaBitola, Verdadeiro);
    EXPECT_EQ(d.MostrandoDesenho, Verdadeiro);
    EXPECT_EQ(d.DesenhoSelecionado, d.DesenhoPrincipal);
    EXPECT_TRUE(t.Disponivel("ID_Imprimir"));
    EXPECT_EQ(t.principal->TextoPainel(1), QStringLiteral("Se deseja mudar bitola, basta clicar nela"));
    // Activation zooms to the extents, undoing a zoom made meanwhile.
    CadAddLine(d.DesenhoPrincipal, 0, 0, 0, 1000, 500, 0);
    t.capa->Acopla(t.capa->JanelaDesenho());
    const auto* vista = dynamic_cast<cadengine::CadView*>(CadWndWidget(d.JanelaDesenho));
    ASSERT_NE(vista, nullptr);
    t.capa->BotaoZoom_Click(4); // zoom in
    const double ampliada = vista->View().scale;
    t.capa->Acopla(t.capa->JanelaDesenho());
    EXPECT_LT(vista->View().scale, ampliada);
    t.Clica(0);
    EXPECT_EQ(d.TelaDesenho, Falso);
    EXPECT_EQ(d.ModoMudaBitola, Falso);
    EXPECT_EQ(d.MostrandoDesenho, Falso);
    EXPECT_EQ(d.DesenhoPrincipal, 0);
    EXPECT_EQ(d.JanelaDesenho, 0);
    EXPECT_EQ(d.DesenhoSelecionado, 0);
    EXPECT_FALSE(t.Disponivel("ID_Imprimir"));
    EXPECT_NE(t.principal->TextoPainel(1), QStringLiteral("Se deseja mudar bitola, basta clicar nela"));
}

TEST_F(Painel, CadaVoltaDoFocoAoDesenhoMostraOInteiro) {
    t.principal->show();
    t.principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.principal.get()));
    t.Clica(2);
    auto& d = t.p.ctx.Desenho;
    CadAddLine(d.DesenhoPrincipal, 0, 0, 0, 1000, 500, 0);
    auto* vista = dynamic_cast<cadengine::CadView*>(CadWndWidget(d.JanelaDesenho));
    ASSERT_NE(vista, nullptr);
    vista->setFocus(Qt::MouseFocusReason);
    t.capa->Acopla(t.capa->JanelaDesenho());
    const double inteiro = vista->View().scale;
    // Wherever else in the program the focus was in the meantime, coming back to the drawing undoes
    // the zoom and puts the drawing in front for the print tool.
    QWidget* origens[] = {t.capa->Botoes[0], t.capa->Botoes[3]};
    for (QWidget* origem : origens) {
        SCOPED_TRACE(origem->objectName().toStdString());
        t.capa->BotaoZoom_Click(4); // zoom in
        ASSERT_GT(vista->View().scale, inteiro);
        origem->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), origem);
        t.estado.MostrandoTabela = Verdadeiro;
        d.MostrandoDesenho = Falso;
        vista->setFocus(Qt::MouseFocusReason);
        EXPECT_DOUBLE_EQ(vista->View().scale, inteiro);
        EXPECT_EQ(d.MostrandoDesenho, Verdadeiro);
        EXPECT_EQ(t.estado.MostrandoTabela, Falso);
    }
    // A zoom made while the drawing keeps the focus stays, and so does one made with the zoom
    // buttons: they are the drawing window's own toolbar, not somewhere else.
    t.capa->BotaoZoom_Click(4);
    const double ampliada = vista->View().scale;
    t.capa->JanelaDesenho()->setFocus(Qt::MouseFocusReason);
    vista->setFocus(Qt::MouseFocusReason);
    EXPECT_DOUBLE_EQ(vista->View().scale, ampliada);
    t.capa->BotaoZoom[4]->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), t.capa->BotaoZoom[4]);
    vista->setFocus(Qt::MouseFocusReason);
    EXPECT_DOUBLE_EQ(vista->View().scale, ampliada);
}

TEST_F(Painel, EscalaRedesenhaComAJanelaAberta) {
    t.p.ctx.Desenho.MostraFletor = Verdadeiro;
    t.capa->EscalaTudo->setMaximum(100);
    t.capa->EscalaTudo->setValue(50); // the drawing window is closed: nothing drawn
    EXPECT_DOUBLE_EQ(t.p.ctx.Desenho.EscalaDiagramas[EscalaFletor], 0.05);
    EXPECT_EQ(t.capa->Escalo->text(), QStringLiteral("0,05"));
    EXPECT_TRUE(t.Chamadas.empty());
    t.Clica(2);
    t.Chamadas.clear();
    // With no diagram flagged only the drawing is rebuilt.
    t.p.ctx.Desenho.MostraFletor = Falso;
    t.capa->EscalaTudo->setValue(20);
    EXPECT_DOUBLE_EQ(t.p.ctx.Desenho.EscalaDiagramas[EscalaFletor], 0.05);
    EXPECT_EQ(t.capa->Escalo->text(), QStringLiteral("0,05"));
    EXPECT_EQ(t.Chamadas, std::vector<std::string>{"MostraDiagrama"});
    // A position the diagram view sets is not a change.
    t.capa->DefineEscala(140, 70);
    EXPECT_EQ(t.capa->EscalaTudo->maximum(), 140);
    EXPECT_EQ(t.capa->EscalaTudo->value(), 70);
    EXPECT_EQ(t.Chamadas.size(), 1u);
}

TEST_F(Painel, EsconderEMostrarAmplitude) {
    t.capa->MostraAmplitude(true);
    EXPECT_TRUE(t.capa->Veloz->isVisible() && t.capa->EscalaTudo->isVisible() && t.capa->Escalo->isVisible());
    t.Clica(1);
    EXPECT_FALSE(t.capa->Veloz->isVisible() || t.capa->EscalaTudo->isVisible() || t.capa->Escalo->isVisible());
}

TEST_F(Painel, RotinaErroPorCodigo) {
    struct Caso {
        std::int16_t codigo;
        const char* titulo; // "" nothing shown
        int pagina;
    };
    const Caso casos[] = {{1, "Fôrma menor que o tamanho da peça", 0},
                          {3, "Deformação Excessiva", 3},
                          {9, "", 2}};
    t.p.ctx.CalculoAtual.Flecha = 250;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        t.p.dialogos.Mostradas.clear();
        t.cargas->Pasta->setCurrentIndex(2);
        t.p.ctx.CodigoErro = c.codigo;
        t.p.ctx.ErroCalculo = Verdadeiro;
        t.p.ctx.CalculoEfetuado = Verdadeiro;
        t.capa->RotinaErro();
        if (*c.titulo) {
            ASSERT_EQ(t.Titulos(), std::vector<std::string>{c.titulo});
        } else {
            EXPECT_TRUE(t.Titulos().empty());
        }
        EXPECT_EQ(t.cargas->Pasta->currentIndex(), c.pagina);
        EXPECT_EQ(t.p.ctx.ErroCalculo, Falso);
        EXPECT_EQ(t.p.ctx.CalculoEfetuado, Falso);
    }
}

// A calculation started from the panel while another one holds the data folder: the wait shows
// itself, and when it runs out the plain message says so; no unexpected-error box, the input back.
TEST_F(Painel, PastaDeDadosOcupadaPorOutroCalculo) {
    // The program's own progress window, and what the user saw of the wait as it began: the window
    // up, its caption and text, the text painted. With VENDRIX_CAPTURAS set, the window as it waits
    // is left there as a picture.
    struct ProgressoGravado : shell::ProgressoQt {
        std::vector<std::string> Textos;
        struct Vista {
            bool visivel;
            QString titulo, rotulo;
        };
        std::vector<Vista> Vistas; // at each wait's start
        void Avanca(int valor, const std::string& texto) override {
            Textos.push_back(texto);
            ProgressoQt::Avanca(valor, texto);
        }
        using ProgressoQt::Espera;
        void Espera(const std::string& texto, const std::string& titulo) override {
            Textos.push_back(texto);
            const bool comeca = !JanelaEspera() && (!Janela() || Janela()->labelText() != QString::fromStdString(texto));
            ProgressoQt::Espera(texto, titulo);
            QProgressDialog* janela = Janela() ? Janela() : JanelaEspera();
            if (!comeca || !janela) return;
            Vistas.push_back({janela->isVisible(), janela->windowTitle(), janela->labelText()});
            const QString pasta = qEnvironmentVariable("VENDRIX_CAPTURAS");
            if (!pasta.isEmpty() && QDir().mkpath(pasta))
                janela->grab().save(QDir(pasta).filePath(QStringLiteral("espera_pasta_dados.png")));
        }
    } progresso;
    PinturasDeRotulos pinturas;
    auto& ctx = t.p.ctx;
    ctx.Calculo.EsperaTrava = std::chrono::milliseconds(200);
    ctx.CalculoEfetuado = Falso;
    const int outro = ::open((ctx.PastaDados() + ArquivoTrava).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(outro, 0);
    ASSERT_EQ(::flock(outro, LOCK_EX), 0);
    ctx.progresso = &progresso;
    t.Clica(2);
    ::close(outro);
    ctx.progresso = &t.p.progresso;
    ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloPrograma});
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, TextoPastaEmUso(ctx.PastaDados()));
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Icone, Icone::Critico);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ctx.PastaDados() + "Erros.txt")));
    EXPECT_NE(std::find(progresso.Textos.begin(), progresso.Textos.end(), TextoEsperaPasta), progresso.Textos.end());
    // One wait, on the screen with its text before the message said the folder was in use.
    ASSERT_EQ(progresso.Vistas.size(), 1u);
    EXPECT_TRUE(progresso.Vistas[0].visivel);
    EXPECT_EQ(progresso.Vistas[0].titulo, QStringLiteral("Outro Cálculo em Andamento"));
    EXPECT_EQ(progresso.Vistas[0].rotulo, QString::fromUtf8(TextoEsperaPasta));
    EXPECT_TRUE(pinturas.Textos.contains(QString::fromUtf8(TextoEsperaPasta)))
        << pinturas.Textos.join(QStringLiteral(" | ")).toStdString();
    // Gone with the wait.
    EXPECT_EQ(progresso.JanelaEspera(), nullptr);
    EXPECT_EQ(t.Pressionado(), 0);
    EXPECT_EQ(ctx.CalculoEfetuado, Falso);
}

// A diagram whose files are not current reruns the calculation: with the database held by another
// program past the wait, that ends in the plain in-use message, not an error box or a silent blank.
TEST_F(Painel, DiagramaComOBancoOcupadoDizQueEleEstaEmUso) {
    auto& ctx = t.p.ctx;
    ControlesEscala controles;
    t.capa->Rotinas.MostraDiagrama = [&] { MostraDiagrama(ctx, controles); };
    ctx.Desenho.MostraFletor = Verdadeiro;
    ctx.CalculoEfetuado = Falso;
    auto outroPrograma = db::Database::Open(ctx.BancoDados->Path());
    outroPrograma->Execute("BEGIN EXCLUSIVE");
    outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
    t.p.dialogos.Mostradas.clear();
    EXPECT_NO_THROW(t.capa->MostraDiagrama());
    outroPrograma->Execute("ROLLBACK");
    ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloPrograma});
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, TextoBancoEmUso(ctx.BancoDados->Path()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ctx.PastaDados() + "Erros.txt")));
}

// A calculation started from the panel whose design file the disk refuses: the disk's own box, saying
// what was kept, never a failed design nor the box for the developer; the input back on screen.
TEST_F(Painel, UmArquivoDoProjetoQueODiscoRecusaDizOMotivoEVoltaAosDados) {
    auto& ctx = t.p.ctx;
    ctx.CalculoEfetuado = Falso;
    t.p.dialogos.Mostradas.clear();
    {
        RecusaArquivos recusa({ArquivoCalculo});
        t.Clica(2);
        EXPECT_EQ(recusa.Recusados(), 1);
    }
    ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloErroDisco});
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, std::string("O disco está cheio.\r") + TextoResultadosDescartados);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ctx.PastaDados() + "Erros.txt")));
    EXPECT_EQ(t.Pressionado(), 0);
    EXPECT_EQ(ctx.CalculoEfetuado, Falso);
}

// The pages printed go to a PDF file.
class Impressao : public Painel {
protected:
    void SetUp() override {
        Painel::SetUp();
        pdf = QDir::temp().filePath(QStringLiteral("vendrix_painel_%1.pdf").arg(QCoreApplication::applicationPid()));
        QFile::remove(pdf);
        t.vista->Target().pdfPath = pdf.toStdString();
        t.vista->Target().alwaysPdf = true;
    }
    void TearDown() override { QFile::remove(pdf); }
    QByteArray Pdf() const {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static int Paginas(const QByteArray& bytes) {
        return static_cast<int>(
            QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
    }
    static QSizeF Papel(const QByteArray& bytes) {
        const auto m = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
                           .match(QString::fromLatin1(bytes));
        return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    }
    QString pdf;
};

TEST_F(Impressao, UmaPaginaNaOrientacaoDoDesenho) {
    t.Clica(1);
    auto& d = t.p.ctx.Desenho;
    struct Caso {
        double largura, altura;
        bool deitada;
    };
    for (const Caso c : {Caso{2000, 600, true}, Caso{300, 900, false}, Caso{500, 500, false}}) {
        SCOPED_TRACE(c.largura);
        CadPurge(d.DesenhoPrincipal, 0);
        CadClearVertices();
        for (auto [x, y] : {std::pair{0.0, 0.0}, {c.largura, 0.0}, {c.largura, c.altura}, {0.0, c.altura}})
            CadAddVertex(x, y, 0);
        CadAddPolyline(d.DesenhoPrincipal, 0, 1);
        CadRegen(d.DesenhoPrincipal);
        QFile::remove(pdf);
        // The print button prints the main drawing even when another was selected.
        d.DesenhoSelecionado = 12345;
        ConfirmaProximoDialogo();
        t.capa->BotaoZoom_Click(7);
        EXPECT_EQ(d.DesenhoSelecionado, d.DesenhoPrincipal);
        const QByteArray bytes = Pdf();
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(Paginas(bytes), 1);
        const QSizeF papel = Papel(bytes);
        EXPECT_EQ(papel.width() > papel.height(), c.deitada);
        EXPECT_TRUE(t.vista->LastPrint().ok);
        EXPECT_DOUBLE_EQ(t.vista->LastPrint().layout.area.maxX - t.vista->LastPrint().layout.area.minX, c.largura);
    }
}

TEST_F(Impressao, SemDesenhoEscolhidoPedeOClique) {
    t.p.ctx.Desenho.DesenhoSelecionado = 0;
    ImprimirDesenho(t.p.ctx);
    ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Titulo, "Escolha desenho");
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, "Clique sobre o desenho que deseja imprimir");
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Icone, Icone::Informacao);
    EXPECT_TRUE(Pdf().isEmpty());
}

// The drawing prints through the print dialog, as the report does: confirmed, the page goes where the
// dialog says; cancelled, nothing is printed and nothing said; a print that fails is said, with the
// file it could not write; a print no drawing window ran blames no printer.
TEST_F(Impressao, PeloDialogoDeImpressaoENuncaEmSilencio) {
    t.Clica(1);
    auto& d = t.p.ctx.Desenho;
    CadAddLine(d.DesenhoPrincipal, 0, 0, 0, 1000, 500, 0);
    CadRegen(d.DesenhoPrincipal);
    const QString semPasta = t.pasta.filePath(QStringLiteral("nao_existe/Desenho.pdf"));
    struct Caso {
        const char* nome;
        bool confirma;
        QString arquivo;
        int resultado; // CadPrintGetResult
        bool gravado;
        std::string aviso; // "" nothing said
        bool semJanela = false;
    };
    const Caso casos[] = {
        {"confirmed", true, pdf, 1, true, ""},
        {"cancelled", false, pdf, 2, false, ""},
        {"folder missing", true, semPasta, 3, false,
         "O desenho não foi impresso: o arquivo " + semPasta.toStdString() + " não pôde ser gravado."},
        {"no drawing window", true, pdf, 0, false,
         "O desenho não foi impresso: não há janela de desenho aberta para imprimi-lo.", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(pdf);
        t.p.dialogos.Mostradas.clear();
        t.vista->Target().pdfPath = c.arquivo.toStdString();
        if (!c.semJanela) ConfirmaProximoDialogo(c.confirma);
        d.DesenhoSelecionado = d.DesenhoPrincipal;
        auto& motor = t.motor.engine();
        cadengine::ViewBackend* vista = motor.view;
        if (c.semJanela) motor.view = nullptr;
        ImprimirDesenho(t.p.ctx);
        motor.view = vista;
        std::string arquivo;
        EXPECT_EQ(CadPrintGetResult(&arquivo), c.resultado);
        EXPECT_EQ(QFile::exists(c.arquivo), c.gravado);
        if (c.aviso.empty()) {
            EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
        } else {
            ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
            EXPECT_EQ(t.p.dialogos.Mostradas[0].Titulo, "Imprimir");
            EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, c.aviso);
            EXPECT_EQ(t.p.dialogos.Mostradas[0].Icone, Icone::Exclamacao);
        }
    }
    EXPECT_EQ(TextoDesenhoNaoImpresso(""), "O desenho não foi impresso: a impressora não pôde ser usada.");
}

// A home without a documents folder: the PDF the dialog proposes lies in the home folder, and the
// drawing is written there; with one, in it.
TEST_F(Impressao, SemPastaDeDocumentosOPdfVaiParaACasa) {
    t.Clica(1);
    auto& d = t.p.ctx.Desenho;
    CadAddLine(d.DesenhoPrincipal, 0, 0, 0, 1000, 500, 0);
    CadRegen(d.DesenhoPrincipal);
    const QByteArray casaAntes = qgetenv("HOME"), configAntes = qgetenv("XDG_CONFIG_HOME");
    for (bool documentos : {false, true}) {
        SCOPED_TRACE(documentos ? "with Documents" : "without Documents");
        QTemporaryDir casa;
        ASSERT_TRUE(casa.isValid());
        if (documentos) { ASSERT_TRUE(QDir(casa.path()).mkpath(QStringLiteral("Documents"))); }
        qputenv("HOME", casa.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", casa.filePath(QStringLiteral(".config")).toLocal8Bit());
        t.vista->Target().pdfPath.clear(); // the place the program chooses itself
        t.p.dialogos.Mostradas.clear();
        ConfirmaProximoDialogo();
        d.DesenhoSelecionado = d.DesenhoPrincipal;
        ImprimirDesenho(t.p.ctx);
        const QString esperado = documentos ? casa.filePath(QStringLiteral("Documents/Desenho.pdf"))
                                            : casa.filePath(QStringLiteral("Desenho.pdf"));
        std::string arquivo;
        EXPECT_EQ(CadPrintGetResult(&arquivo), 1);
        EXPECT_EQ(QString::fromStdString(arquivo), esperado);
        EXPECT_TRUE(QFile::exists(esperado));
        EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
    }
    qputenv("HOME", casaAntes);
    if (configAntes.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", configAntes);
}

TEST_F(Painel, SalvarComoGravaODesenhoEscolhido) {
    t.Clica(1);
    EXPECT_TRUE(t.principal->Comandos().Existe(QStringLiteral("ID_Salvarcomo")));
    const QString arquivo = t.pasta.filePath(QStringLiteral("portico.dxf"));
    t.principal->DefineEscolhaArquivo([&](const QString&, int& indice, QString& nome) {
        indice = 6; // "AutoCAD 14 (*.dxf)"
        nome = arquivo;
        return true;
    });
    CadAddLine(t.p.ctx.Desenho.DesenhoPrincipal, 0, 0, 0, 100, 100, 0);
    t.principal->Menu_ExecutaComando(QStringLiteral("ID_Salvarcomo"));
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
}

} // namespace
