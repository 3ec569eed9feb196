#include "shell/texto.h"

#include "data/banco_dados.h"

namespace vendrix::shell {

QStringList LinhasTexto(const QString& conteudo) {
    QString s = conteudo;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = s.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

void ReportaFalha(ContextoBase& ctx, const char* rotina, const std::exception& e) { TrataFalha(ctx, rotina, e); }

} // namespace vendrix::shell
