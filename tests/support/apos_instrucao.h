// A step run right after a statement of one of the program's connections has gone through, for the
// tests of what another program's store at that very moment leaves behind.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>

namespace vendrix::teste {

// While one of these lives, the `vez`-th statement of `banco` whose SQL holds `trecho` (the first by
// default) runs `passo` once, as soon as the statement has been read or run through (its last row, or
// its reset); Vistas counts those statements. The step must not use `banco` itself; it may use another
// connection to the same file. Whatever it raises is kept from the engine: Falhou says so.
class AposInstrucao {
public:
    AposInstrucao(sqlite3* banco, std::string trecho, std::function<void()> passo, int vez = 1)
        : banco_(banco), trecho_(std::move(trecho)), passo_(std::move(passo)), vez_(vez) {
        sqlite3_trace_v2(banco_, SQLITE_TRACE_PROFILE, &AposInstrucao::Observa, this);
    }
    ~AposInstrucao() { sqlite3_trace_v2(banco_, 0, nullptr, nullptr); }
    AposInstrucao(const AposInstrucao&) = delete;
    AposInstrucao& operator=(const AposInstrucao&) = delete;

    bool Executado() const { return executado_; }
    bool Falhou() const { return falhou_; }
    int Vistas() const { return vistas_; }

private:
    static int Observa(unsigned, void* contexto, void* instrucao, void*) {
        auto& a = *static_cast<AposInstrucao*>(contexto);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(instrucao));
        if (!sql || std::string(sql).find(a.trecho_) == std::string::npos) return 0;
        if (++a.vistas_ != a.vez_) return 0;
        a.executado_ = true;
        try {
            a.passo_();
        } catch (...) {
            a.falhou_ = true;
        }
        return 0;
    }

    sqlite3* banco_;
    std::string trecho_;
    std::function<void()> passo_;
    int vez_;
    int vistas_ = 0;
    bool executado_ = false;
    bool falhou_ = false;
};

} // namespace vendrix::teste
