// Text helpers of the shell: the lines of a text file and the program's error-reporting steps.
#pragma once

#include "base/contexto.h"
#include "base/erro.h"
#include "base/registro_erros.h"

#include <QString>
#include <QStringList>

namespace vendrix::shell {

// Lines ended by a carriage return with or without a line feed (or by a bare line feed).
QStringList LinhasTexto(const QString& conteudo);

// Runs a step; a failure goes to the error reporter under `rotina` and the caller goes on.
// What another program did is said in its own words (TrataFalha).
void ReportaFalha(ContextoBase& ctx, const char* rotina, const std::exception& e);
template <class F>
void PassoRegistrado(ContextoBase& ctx, const char* rotina, F&& passo) {
    try {
        passo();
    } catch (const std::exception& e) {
        ReportaFalha(ctx, rotina, e);
    }
}

} // namespace vendrix::shell
