// A database transaction for one store or cancel: begun unless one is already open (then the outer
// owner decides), committed on request, rolled back when left without a commit. Either way the
// cached piece geometry is dropped, since a rollback leaves no trace in the connection's change count.
#pragma once

#include "data/programa.h"
#include "data/secao_posicao.h"

namespace vendrix {

class Transacao {
public:
    explicit Transacao(Programa& ctx) : ctx_(ctx), propria_(!ctx.BancoDados->InTransaction()) {
        if (propria_) ctx_.BancoDados->BeginTransaction();
    }
    ~Transacao() {
        if (propria_ && !concluida_) {
            try {
                ctx_.BancoDados->Rollback();
            } catch (...) {
            }
        }
        InvalidaCacheSecoes(ctx_);
    }
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void Confirma() {
        if (propria_) ctx_.BancoDados->Commit();
        concluida_ = true;
    }

private:
    Programa& ctx_;
    bool propria_;
    bool concluida_ = false;
};

} // namespace vendrix
