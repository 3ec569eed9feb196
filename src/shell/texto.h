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
// What another program did is said in its own words (TrataFalha), a row it deleted too.
void ReportaFalha(ContextoBase& ctx, const char* rotina, const std::exception& e);
// A step after a commit failed: what was stored stands, and the one box says so (`feito`) with the
// failure's cause, never that nothing was stored.
void ReportaFalhaAposGravar(ContextoBase& ctx, const char* rotina, const std::exception& e, const std::string& feito);

// A user's command under way (a click: RegistroComandos::Executa, a screen's own button). While it
// lasts, the failures its steps report are told as one: a refusal of the disk or another program's
// doing is said once, the steps it also stops stay unsaid; and once the command has stored something
// (Gravou), a failure after it is said with what was stored, never that nothing was. Commands nest:
// an inner one is part of the outer.
class ComandoEmCurso {
public:
    ComandoEmCurso();
    ~ComandoEmCurso();
    ComandoEmCurso(const ComandoEmCurso&) = delete;
    ComandoEmCurso& operator=(const ComandoEmCurso&) = delete;
    // The command under way committed what `feito` says.
    static void Gravou(const std::string& feito);
    // Whether a command is under way on this thread.
    static bool EmCurso();

private:
    friend void ReportaFalha(ContextoBase& ctx, const char* rotina, const std::exception& e);
    friend void ReportaFalhaAposGravar(ContextoBase& ctx, const char* rotina, const std::exception& e,
                                       const std::string& feito);
    // The one home of both: a failure from outside the program is said once in a command, with what
    // was stored before it (`feito`, else what the command said it stored).
    static void Reporta(ContextoBase& ctx, const char* rotina, const std::exception& e, std::string feito);
    ComandoEmCurso* externo_;
    std::string feito_;
    bool dito_ = false;
};
template <class F>
void PassoRegistrado(ContextoBase& ctx, const char* rotina, F&& passo) {
    try {
        passo();
    } catch (const std::exception& e) {
        ReportaFalha(ctx, rotina, e);
    }
}

} // namespace vendrix::shell
