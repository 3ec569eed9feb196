#include "shell/entrada.h"

#include "shell/aviso_atualizacao.h"
#include "shell/cad_padrao.h"
#include "shell/configuracoes.h"
#include "shell/dialogos_qt.h"
#include "shell/estado_shell.h"
#include "shell/imagem_produto.h"
#include "shell/principal.h"
#include "shell/versao.h"

#include "base/erro.h"
#include "data/banco_dados.h"
#include "data/programa.h"

#include <QApplication>
#include <QDir>
#include <QSplashScreen>

namespace vendrix::shell {

namespace {

// The hourglass stays from the start until the main window is shown.
void RestauraCursor() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

} // namespace

Entrada::Entrada(Programa& ctx, EstadoShell& estado, Configuracoes& cfg) : ctx_(ctx), estado_(estado), cfg_(cfg) {}

Entrada::~Entrada() = default;

void TrazParaFrente(QWidget* janela) {
    if (!janela) return;
    if (janela->isMinimized()) janela->showNormal();
    else janela->show();
    janela->raise();
    janela->activateWindow();
    // Window managers may refuse to hand over the focus; the window then asks for attention.
    QApplication::alert(janela);
}

bool Entrada::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    estado_.VersaoPrograma = VersaoPrograma();

    // A fresh installation has no data folders yet.
    QDir pasta(QString::fromStdString(ctx_.CaminhoPrograma));
    pasta.mkpath(QStringLiteral("Dados"));
    pasta.mkpath(QStringLiteral("Updates"));

    if (!AbreBancoDados(ctx_)) {
        RestauraCursor();
        return false;
    }
    estado_.PrincipalCarregado = false;

    if (MostraSplash) {
        QPixmap imagem = ImagemProduto(QSize(480, 270));
        splash_ = std::make_unique<QSplashScreen>(imagem);
        splash_->showMessage(QString::fromStdString(TextoVersao()), Qt::AlignRight | Qt::AlignBottom, Qt::white);
        splash_->show();
        splash_->repaint();
    }

    // A preference that cannot be read or kept leaves its default; the start goes on.
    IgnoraFalha([&] {
        estado_.SomLigado = static_cast<Booleano16>(cfg_.LeInteiro(Grupo::Usuario, Chave::SomNoPrograma, -1));
        cfg_.GravaInteiro(Grupo::Usuario, Chave::SomNoPrograma, estado_.SomLigado);
    });
    // Likewise the update counter: its default asks for no check at start.
    IgnoraFalha([&] {
        estado_.ContadorAuxiliar = cfg_.LeInteiro(Grupo::Usuario, Chave::Atualizacao, 0);
        cfg_.GravaInteiro(Grupo::Usuario, Chave::Atualizacao, estado_.ContadorAuxiliar);
        estado_.ContadorAuxiliar = cfg_.LeInteiro(Grupo::Usuario, Chave::Atualizacao, 0);
    });
    if (estado_.ContadorAuxiliar == -1) {
        // Boxes stand over the splash, which stays on top of other windows.
        auto* dialogosQt = dynamic_cast<DialogosQt*>(ctx_.dialogos);
        if (dialogosQt) dialogosQt->DefinePai(splash_.get());
        // The update check the program makes by itself: one that fails leaves the program as it is.
        IgnoraFalha([&] {
            // The main window does not exist yet; the notice's help comes from the program folder.
            const QString pastaAjuda = QString::fromStdString(PastaAjuda(ctx_.CaminhoPrograma));
            ConfereAtualizacao(ctx_, estado_, cfg_, splash_.get(), false, LimitesAtualizacao,
                               [this, pastaAjuda](int n) { MostraAjuda(Abridor, pastaAjuda, n); });
        });
        if (dialogosQt) dialogosQt->DefinePai(nullptr);
    }

    std::string falha;
    try {
        PreparaMotorCad();
        principal_ = std::make_unique<Principal>(ctx_, estado_, cfg_);
        principal_->DefineAbridor(Abridor);
        if (auto* d = dynamic_cast<DialogosQt*>(ctx_.dialogos)) d->DefinePai(principal_.get());
        if (PreparaPrincipal) PreparaPrincipal(*principal_);
        principal_->Carrega();
    } catch (const ErroExecucao& e) {
        // A database another program kept busy past the wait is said in plain words.
        falha = e.Numero == NumeroErro::ArquivoEmUso && ctx_.BancoDados ? TextoBancoEmUso(ctx_.BancoDados->Path())
                                                                        : e.Descricao + " (" + std::to_string(e.Numero) + ")";
    } catch (const std::exception& e) {
        falha = e.what();
    }
    if (!falha.empty() || !estado_.PrincipalCarregado) {
        RestauraCursor();
        if (splash_) splash_->close();
        if (ctx_.dialogos) {
            if (auto* d = dynamic_cast<DialogosQt*>(ctx_.dialogos)) d->DefinePai(nullptr);
            ctx_.dialogos->Critica("Vendrix", "A janela principal não pôde ser carregada.\r" + falha +
                                                  "\rO programa será encerrado.");
        }
        principal_.reset();
        // The start already failed and was told; the program ends whether or not the file closes.
        IgnoraFalha([&] { FechaBancoDados(ctx_); });
        return false;
    }
    Testando();
    return true;
}

void Entrada::Testando() {
    principal_->show();
    // The splash goes with the main window on screen, so it never covers the tip of the day.
    if (splash_) {
        splash_->finish(principal_.get());
        splash_.reset();
    }
    if (AoExibirPrincipal) AoExibirPrincipal(*principal_);
    RestauraCursor();
    // The tip of the day is a courtesy: nothing stored or shown as current depends on it.
    if (cfg_.LeBooleano(Grupo::Usuario, Chave::DicaSetada, true)) IgnoraFalha([&] { principal_->MostraDicaDia(); });
}

} // namespace vendrix::shell
