#include "shell/texto.h"

#include "base/dialogos.h"
#include "base/erro_disco.h"
#include "base/caminhos.h"
#include "data/banco_dados.h"
#include "data/espera_banco.h"

namespace vendrix::shell {

QStringList LinhasTexto(const QString& conteudo) {
    QString s = conteudo;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = s.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

namespace {
// The outermost command under way on this thread (the window's), none outside a click.
thread_local ComandoEmCurso* comandoAtual = nullptr;

// A refusal of the disk, another program's doing, or a row another program deleted.
bool DeFora(const ErroExecucao* erro) {
    return erro && (EhErroDisco(erro->Numero) || EhAcaoDeOutroPrograma(*erro) || erro->Numero == NumeroErro::RegistroExcluido);
}

// A refusal of the disk or another program's doing met after a commit: what was stored (`feito`) with
// the cause.
void DizAposGravar(ContextoBase& ctx, const char* rotina, const ErroExecucao& erro, const std::string& feito) {
    if (EhErroDisco(erro.Numero)) {
        TrataFalha(ctx, rotina, ErroDiscoComSaldo(erro, feito));
        return;
    }
    if (!ctx.dialogos) return;
    const std::string causa = erro.Numero == NumeroErro::ArquivoEmUso ? TextoBancoEmUso(ArquivoBancoDados(ctx.CaminhoPrograma))
                                                                     : erro.Descricao;
    ctx.dialogos->Informacao(TituloPrograma, feito + "\r" + causa, Icone::Critico);
}
} // namespace

ComandoEmCurso::ComandoEmCurso() : externo_(comandoAtual) {
    if (!externo_) comandoAtual = this;
}

ComandoEmCurso::~ComandoEmCurso() {
    if (!externo_) comandoAtual = nullptr;
}

void ComandoEmCurso::Gravou(const std::string& feito) {
    if (comandoAtual) comandoAtual->feito_ = feito;
}

bool ComandoEmCurso::EmCurso() { return comandoAtual != nullptr; }

void ComandoEmCurso::Reporta(ContextoBase& ctx, const char* rotina, const std::exception& e, std::string feito) {
    const auto* erro = dynamic_cast<const ErroExecucao*>(&e);
    if (DeFora(erro)) {
        if (ComandoEmCurso* comando = comandoAtual) {
            // The steps a refusal stops after the first are the same refusal: said once.
            if (comando->dito_) return;
            comando->dito_ = true;
            if (feito.empty()) feito = comando->feito_;
        }
        if (!feito.empty()) {
            DizAposGravar(ctx, rotina, *erro, feito);
            return;
        }
    }
    // A row no longer stored (another program deleted it) is no fault of the program: said in words.
    if (erro && erro->Numero == NumeroErro::RegistroExcluido && ctx.dialogos) {
        ctx.dialogos->Informacao("Registro não encontrado", erro->Descricao + "\rA tela continua como estava.",
                                 Icone::Exclamacao);
        return;
    }
    TrataFalha(ctx, rotina, e);
}

void ReportaFalha(ContextoBase& ctx, const char* rotina, const std::exception& e) {
    ComandoEmCurso::Reporta(ctx, rotina, e, {});
}

void ReportaFalhaAposGravar(ContextoBase& ctx, const char* rotina, const std::exception& e, const std::string& feito) {
    ComandoEmCurso::Reporta(ctx, rotina, e, feito);
}

} // namespace vendrix::shell
