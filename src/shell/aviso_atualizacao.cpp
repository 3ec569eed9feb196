/*
 * Shows the new-version notice and runs the whole update check that leads to it.
 * ConfereAtualizacao downloads and reads the update file into the shell state, then either reports
 * a connection error or, when the server's version is newer, opens Atualiza modally with the built
 * description. Atualiza writes the user's answer into the caller's Booleano16 and stores the
 * start-up check option when it closes.
 */
#include "shell/aviso_atualizacao.h"

#include "shell/configuracoes.h"
#include "shell/servicos.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vendrix::shell {

Atualiza::Atualiza(Configuracoes& cfg, Booleano16& aceita, const QString& descricao, std::function<void(int)> ajuda,
                   QWidget* pai)
    : QDialog(pai), cfg_(cfg), aceita_(aceita), ajuda_(std::move(ajuda)) {
    setWindowTitle(QStringLiteral("Verificação de Atualizações"));
    setObjectName(QStringLiteral("Atualiza"));
    auto* painel = new QLabel(QStringLiteral("Existe uma nova atualização"));
    QFont f = painel->font();
    f.setBold(true);
    painel->setFont(f);
    texto_ = new QPlainTextEdit;
    texto_->setReadOnly(true);
    // Whatever came from the server is shown as plain text, never interpreted.
    QString s = descricao;
    // The CRLF line ends of the description become plain newlines for the text box.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto_->setPlainText(s);
    texto_->setMinimumSize(420, 180);
    checar_ = new QCheckBox(QStringLiteral("Verificar ao iniciar"));
    // Any non-zero stored integer checks the box; a missing option reads as 0, unchecked.
    checar_->setChecked(cfg_.LeInteiro(Grupo::Usuario, Chave::Atualizacao, 0) != 0);
    comando_[0] = new QPushButton(QStringLiteral("Atualizar"));
    comando_[1] = new QPushButton(QStringLiteral("Agora não"));

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(checar_);
    botoes->addStretch();
    botoes->addWidget(comando_[0]);
    botoes->addWidget(comando_[1]);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(painel);
    tudo->addWidget(texto_, 1);
    tudo->addLayout(botoes);

    connect(comando_[0], &QPushButton::clicked, this, [this] {
        aceita_ = Verdadeiro;
        accept();
    });
    connect(comando_[1], &QPushButton::clicked, this, [this] {
        aceita_ = Falso;
        reject();
    });
}

// Every way the dialog closes, accept, reject or the window's close button, passes through done,
// so the option is written each time.
void Atualiza::done(int r) {
    cfg_.GravaBooleano(Grupo::Usuario, Chave::Atualizacao, checar_->isChecked());
    QDialog::done(r);
}

void Atualiza::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        if (ajuda_) ajuda_(AjudaAtualizacao);
        return;
    }
    // Escape is swallowed so it cannot reject the box; aceita_ changes only through the two
    // buttons.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

} // namespace vendrix::shell

#include "shell/atualizacao.h"
#include "shell/estado_shell.h"
#include "shell/versao.h"

#include "base/contexto.h"

#include <QApplication>

namespace vendrix::shell {

void ConfereAtualizacao(ContextoBase& ctx, EstadoShell& estado, Configuracoes& cfg, QWidget* pai, bool informaAtual,
                        const LimitesBusca& limites, std::function<void(int)> ajuda) {
    // The file goes under CaminhoPrograma joined directly with "Updates", with no separator added
    // between them.
    VerificaAtualizacao(estado.Atualizacao, cfg.LeAcessoFtp(), QString::fromStdString(ctx.CaminhoPrograma) +
                                                                  QStringLiteral("Updates"),
                        limites);
    if (estado.Atualizacao.ErroFtp) {
        if (ctx.dialogos) ctx.dialogos->Mostra({"Vendrix", "Houve erro na conexão", Icone::Nenhum, Botoes::Ok, 1});
        return;
    }
    if (VersaoMaisNova(estado.Atualizacao.NovaVersao, estado.VersaoPrograma)) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        Atualiza aviso(cfg, estado.AtualizacaoAceita, DescricaoAtualizacao(estado.VersaoPrograma, estado.Atualizacao),
                       std::move(ajuda), pai);
        aviso.exec();
        return;
    }
    // Without a dialog service nothing is shown, here as in the error case.
    if (informaAtual && ctx.dialogos)
        ctx.dialogos->Informacao("Vendrix", "Você está utilizando a versão mais recente do Vendrix.");
}

} // namespace vendrix::shell
