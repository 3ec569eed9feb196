// A database transaction for one store or cancel: begun unless one is already open (then the outer
// owner decides), committed on request, rolled back when left without a commit; the result files a
// commit vouched for are looked at again after it. Either way the cached piece geometry is dropped,
// since a rollback leaves no trace in the connection's change count.
#pragma once

#include "data/programa.h"
#include "data/secao_posicao.h"

namespace vendrix {

class Transacao {
public:
    explicit Transacao(Programa& ctx) : ctx_(ctx), propria_(!ctx.BancoDados->InTransaction()) {
        if (!propria_) return;
        ctx_.Calculo.ConferirAposGravar.clear();
        ctx_.BancoDados->BeginTransaction();
    }
    ~Transacao() {
        if (propria_ && !concluida_) {
            try {
                ctx_.BancoDados->Rollback();
            } catch (...) {
            }
            // Rolled back, it vouched for nothing (a commit's look has already taken its files).
            ctx_.Calculo.ConferirAposGravar.clear();
        }
        InvalidaCacheSecoes(ctx_);
    }
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    // Once its own commit has gone through, the result files it vouched for are looked at again
    // (ConfereAposGravar), which raises when one changed meanwhile: the commit stands all the same.
    void Confirma() {
        if (!propria_) {
            concluida_ = true;
            return;
        }
        ctx_.BancoDados->Commit();
        concluida_ = true;
        ConfereAposGravar(ctx_);
    }
    // Whether its commit went through (or, inside another's transaction, was left to it).
    bool Confirmada() const { return concluida_; }

private:
    Programa& ctx_;
    bool propria_;
    bool concluida_ = false;
};

} // namespace vendrix
