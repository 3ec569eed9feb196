// The About box, the progress window and the window of a wait.
#include "apoio_testes.h"

#include "base/espera.h"
#include "shell/entrada.h"
#include "shell/progresso_qt.h"
#include "shell/sobre.h"
#include "shell/versao.h"
#include "support/pinturas_rotulos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace vendrix::shell {
namespace {

TEST(Sobre, VersaoELigacoesSoComEndereco) {
    teste::GaranteAplicacao();
    teste::SonsGravados sons;
    Sobre semEnderecos({}, {}, &sons, nullptr, nullptr);
    semEnderecos.show();
    EXPECT_EQ(semEnderecos.Verso()->text(), QString::fromStdString("Versão " + VersaoPrograma()));
    EXPECT_FALSE(semEnderecos.WebSite()->isVisible());
    EXPECT_FALSE(semEnderecos.Mala()->isVisible());

    int site = 0, mala = 0;
    Sobre sobre(QStringLiteral("www.exemplo.com.br"), QStringLiteral("a@exemplo.com.br"), &sons, [&] { ++site; },
                [&] { ++mala; });
    sobre.show();
    EXPECT_TRUE(sobre.WebSite()->isVisible());
    EXPECT_TRUE(sobre.Mala()->isVisible());
    emit sobre.WebSite()->linkActivated(QStringLiteral("#"));
    emit sobre.Mala()->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(site, 1);
    EXPECT_EQ(mala, 1);
    sobre.Saida()->click();
    EXPECT_FALSE(sobre.isVisible());
    EXPECT_EQ(sons.Tocados, std::vector<int>{8});

    // A click on the picture closes the box too.
    sobre.show();
    QTest::mouseClick(sobre.Imagem(), Qt::LeftButton);
    EXPECT_FALSE(sobre.isVisible());
}

TEST(Frente, JanelaMinimizadaVoltaAoNormal) {
    teste::GaranteAplicacao();
    QWidget janela;
    janela.showMinimized();
    if (!janela.isMinimized()) GTEST_SKIP() << "this platform does not minimize windows";
    TrazParaFrente(&janela);
    EXPECT_FALSE(janela.isMinimized());
    EXPECT_TRUE(janela.isVisible());
    TrazParaFrente(nullptr);
}

TEST(Progresso, JanelaDoCalculoECursorDeEspera) {
    teste::GaranteAplicacao();
    ProgressoQt progresso;
    progresso.Inicia("Cálculo em Andamento", 0);
    ASSERT_NE(progresso.Janela(), nullptr);
    EXPECT_TRUE(progresso.Janela()->isVisible());
    EXPECT_EQ(progresso.Janela()->windowTitle(), QStringLiteral("Cálculo em Andamento"));
    progresso.Avanca(3, "Dimensionando");
    EXPECT_EQ(progresso.Janela()->labelText(), QStringLiteral("Dimensionando"));
    progresso.Termina();
    EXPECT_EQ(progresso.Janela(), nullptr);

    progresso.Ocupado(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    progresso.Ocupado(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // An unbalanced release does not take someone else's cursor away.
    progresso.Ocupado(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The text of a wait is painted before the routine first sleeps: in the calculation's window when
// one is up, else in a window of its own titled for what is waited for, never for a calculation
// that does not run.
TEST(Progresso, OTextoDaEsperaEstaPintadoQuandoAEsperaComeca) {
    teste::GaranteAplicacao();
    const QString texto = QStringLiteral("Aguardando o banco de dados, em uso por outro programa...");
    const QString titulo = QStringLiteral("Banco de Dados em Uso");
    for (const bool calculo : {false, true}) {
        SCOPED_TRACE(calculo ? "calculation window" : "window of its own");
        QWidget principal;
        principal.show();
        ProgressoQt progresso(&principal);
        if (calculo) progresso.Inicia("Cálculo em Andamento", 0);
        vendrix::teste::PinturasDeRotulos pinturas;
        // As a wait for the database gives it.
        Progresso& geral = progresso;
        geral.Espera(texto.toStdString(), titulo.toStdString());
        QProgressDialog* janela = calculo ? progresso.Janela() : progresso.JanelaEspera();
        ASSERT_NE(janela, nullptr);
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(janela->windowTitle(), calculo ? QStringLiteral("Cálculo em Andamento") : titulo);
        EXPECT_EQ(janela->labelText(), texto);
        EXPECT_TRUE(pinturas.Textos.contains(texto)) << pinturas.Textos.join(QStringLiteral(" | ")).toStdString();
        progresso.EsperaTerminada();
        if (calculo) EXPECT_EQ(progresso.Janela()->labelText(), QStringLiteral("Cálculo em Andamento"));
        else EXPECT_EQ(progresso.JanelaEspera(), nullptr);
        progresso.Termina();
    }
}

// The progress window, whose window events may fail as a wait's window opens.
struct ProgressoQueFalha : ProgressoQt {
    using ProgressoQt::ProgressoQt;
    bool falha = false; // the next pass of events fails
    void ProcessaEventos() override {
        if (std::exchange(falha, false)) throw std::runtime_error("a janela não abriu");
        ProgressoQt::ProcessaEventos();
    }
};

// Keys and clicks made while a wait lasts are dropped: none of them runs once the routine goes on.
// Without a wait the same input arrives, and so it does after a wait whose window failed as it
// opened, which leaves no window of it behind.
TEST(Progresso, AEntradaFeitaDuranteUmaEsperaEDescartada) {
    teste::GaranteAplicacao();
    QWidget janela;
    auto* campo = new QLineEdit(&janela);
    auto* botao = new QPushButton(QStringLiteral("OK"), &janela);
    botao->move(0, 40);
    int cliques = 0;
    QObject::connect(botao, &QPushButton::clicked, [&] { ++cliques; });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.activateWindow();
    campo->setFocus();
    // Input the window system has handed over, not yet run.
    auto usuario = [&] {
        QCoreApplication::postEvent(campo, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QCoreApplication::postEvent(campo, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        const QPointF centro = QRectF(botao->rect()).center();
        for (auto tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(botao, new QMouseEvent(tipo, centro, botao->mapToGlobal(centro), Qt::LeftButton,
                                                               tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                               Qt::NoModifier));
    };
    enum class Momento { SemEspera, NaEspera, AposFalhaDaJanela };
    struct Caso {
        const char* nome;
        Momento momento;
        bool calculo; // a calculation's window is up
    };
    const Caso casos[] = {
        {"without a wait", Momento::SemEspera, false},
        {"during a wait", Momento::NaEspera, false},
        {"after a wait whose own window failed to open", Momento::AposFalhaDaJanela, false},
        {"after a wait whose text failed to show in the calculation's window", Momento::AposFalhaDaJanela, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        campo->clear();
        cliques = 0;
        ProgressoQueFalha progresso(&janela);
        if (c.calculo) progresso.Inicia("Cálculo em Andamento", 0);
        if (c.momento == Momento::NaEspera) {
            int tentativas = 0;
            // The user types and clicks while the wait is on screen, up to its last try.
            EXPECT_TRUE(AguardaLivre({std::chrono::hours(1), &progresso, nullptr},
                                     {"/janelas/", "Aguardando...", "Em uso."}, [&] {
                                         if (tentativas > 0) usuario();
                                         return ++tentativas == 3;
                                     }));
        } else if (c.momento == Momento::AposFalhaDaJanela) {
            progresso.falha = true;
            EXPECT_THROW(progresso.Espera("Aguardando..."), std::runtime_error);
            EXPECT_FALSE(progresso.falha);
            EXPECT_EQ(progresso.JanelaEspera(), nullptr);
            if (c.calculo) { EXPECT_EQ(progresso.Janela()->labelText(), QStringLiteral("Cálculo em Andamento")); }
            usuario();
        } else {
            usuario();
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const bool descartada = c.momento == Momento::NaEspera;
        EXPECT_EQ(campo->text(), descartada ? QString() : QStringLiteral("a"));
        EXPECT_EQ(cliques, descartada ? 0 : 1);
        progresso.Termina();
    }
}

} // namespace
} // namespace vendrix::shell
