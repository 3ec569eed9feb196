#include "data/descarte_resultados.h"

#include "base/erro.h"
#include "data/arquivos_resultado.h"
#include "data/esquema.h"
#include "data/programa.h"
#include "data/transacao.h"
#include "dbengine/criteria.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

namespace vendrix {

namespace {

struct PadraoLido {
    bool Efetuado = false;
    std::optional<long long> Ultimo;
};

PadraoLido LePadrao(db::Database& banco) {
    PadraoLido p;
    auto rs = banco.OpenSnapshot("SELECT CalculoEfetuado, UltimoCalculo FROM Padrao");
    if (rs->Eof()) return p;
    p.Efetuado = !rs->Field("CalculoEfetuado").IsNull() && rs->Bool("CalculoEfetuado");
    if (const auto u = rs->Field("UltimoCalculo"); !u.IsNull()) p.Ultimo = u.AsInteger();
    return p;
}

// Whether Padrao or what vouches for the files names a calculation other than `codigo`.
bool OutroCalculoNomeado(db::Database& banco, const PadraoLido& padrao, std::int32_t codigo) {
    if (padrao.Ultimo && *padrao.Ultimo != codigo) return true;
    const std::string& tabela = TabelaResultadosCalculo().Nome;
    return banco.TableExists(tabela) &&
           banco.Count(tabela, db::Criteria::NotEqual("CodigoCalculo", static_cast<long long>(codigo))) > 0;
}

} // namespace

bool DescartaResultados(Programa& ctx, const DescarteResultados& d) {
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& banco = *ctx.BancoDados;
    // The calculation in memory is not calculated whatever the database says of the files, nor does
    // a gauge change not yet kept stand for them any more.
    ctx.CalculoEfetuado = Falso;
    ctx.Calculo.MudancaBitolaPendente.reset();
    // A database that says it all already is not written: a run that starts on results withdrawn
    // before writes nothing here.
    {
        const PadraoLido padrao = LePadrao(banco);
        if (d.SoDoCalculo && OutroCalculoNomeado(banco, padrao, *d.SoDoCalculo)) return false;
        const bool ultimoIgual = !d.UltimoCalculo || padrao.Ultimo == *d.UltimoCalculo;
        if (!d.Grava && !padrao.Efetuado && ultimoIgual && !HaResultadosGravados(banco)) return true;
    }
    Transacao t(ctx);
    // Read again inside the transaction, which holds the database's write lock: no run of another
    // process commits between the look and the write.
    if (d.SoDoCalculo && OutroCalculoNomeado(banco, LePadrao(banco), *d.SoDoCalculo)) return false;
    RetiraResultadosGravados(banco);
    // Nothing this transaction wrote vouches any more: no file of it is looked at after the commit.
    ctx.Calculo.ConferirAposGravar.clear();
    if (d.UltimoCalculo)
        banco.Execute("UPDATE Padrao SET CalculoEfetuado = ?, UltimoCalculo = ?",
                      {false, static_cast<long long>(*d.UltimoCalculo)});
    else
        banco.Execute("UPDATE Padrao SET CalculoEfetuado = ?", {false});
    if (d.Grava) d.Grava();
    t.Confirma();
    return true;
}

bool ConfirmaMudancaPendente(Programa& ctx, std::exception_ptr* alterado) {
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& banco = *ctx.BancoDados;
    const auto pendente = std::move(ctx.Calculo.MudancaBitolaPendente);
    ctx.Calculo.MudancaBitolaPendente.reset();
    const std::int32_t codigo = ctx.CalculoAtual.CodigoCalculo;
    if (!pendente || pendente->Gravados.CodigoCalculo != codigo || pendente->Bitolas != BitolasDoCalculo(ctx.CalculoAtual))
        return false;
    Transacao t(ctx);
    // Read inside the transaction: only what this program left stands for the files, nothing since.
    const auto gravados = LeResultadosGravados(banco);
    if (OutroCalculoNomeado(banco, LePadrao(banco), codigo) || (gravados && *gravados != pendente->Gravados))
        return false;
    // Its files are checked as every commit that vouches checks them; one that is no longer the one
    // its change wrote leaves the change nothing to vouch for.
    try {
        if (!RevalidaResultados(ctx, *pendente)) return false;
    } catch (const ErroArquivoAlterado&) {
        if (alterado) *alterado = std::current_exception();
        DescartaResultados(ctx, {.SoDoCalculo = codigo});
        t.Confirma();
        return false;
    }
    t.Confirma();
    return true;
}

bool RevalidaResultados(Programa& ctx, const ResultadosPendentes& r) {
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& banco = *ctx.BancoDados;
    const std::int32_t codigo = ctx.CalculoAtual.CodigoCalculo;
    Transacao t(ctx);
    // Read inside the transaction, which holds the database's write lock: no other program stores
    // gauges or records results between the look and the write.
    if (!SaoAsBitolasGravadas(ctx, r.Bitolas) || OutroCalculoNomeado(banco, LePadrao(banco), codigo)) {
        DescartaResultados(ctx, {.SoDoCalculo = codigo});
        t.Confirma();
        return false;
    }
    GravaResultadosGravados(ctx, r.Gravados, r.Arquivos);
    banco.Execute("UPDATE Padrao SET CalculoEfetuado = ?", {r.PadraoEfetuado});
    t.Confirma();
    return true;
}

BitolasCalculo BitolasDoCalculo(const CalculoAtualDados& c) {
    return {c.Ferro1, c.Ferro2, c.Estribo};
}

std::optional<BitolasCalculo> LeBitolasCalculo(Programa& ctx) {
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT Ferro1, Ferro2, Estribo FROM Calculos WHERE CodigoCalculo = ?",
                                           {static_cast<long long>(ctx.CalculoAtual.CodigoCalculo)});
    if (rs->Eof()) return std::nullopt;
    return BitolasCalculo{rs->Double("Ferro1"), rs->Double("Ferro2"), rs->Double("Estribo")};
}

bool SaoAsBitolasGravadas(Programa& ctx, const BitolasCalculo& bitolas) {
    const auto gravadas = LeBitolasCalculo(ctx);
    return gravadas && *gravadas == bitolas;
}

FormaAntesDaEdicao::FormaAntesDaEdicao(Programa& ctx, std::int32_t codigoPeca)
    : ctx_(ctx), antes_(LeForma(*ctx.BancoDados, codigoPeca)) {}

bool FormaAntesDaEdicao::DescartaSeMudou() {
    auto& banco = *ctx_.BancoDados;
    if (LeForma(banco, antes_.Codigo) == antes_) return false;
    // A form-work no calculation names is read by no run.
    const long long chave = antes_.Codigo;
    if (banco.Count("Calculos", db::Criteria::Equal("CodigoPilar", chave)) +
            banco.Count("Calculos", db::Criteria::Equal("CodigoViga", chave)) ==
        0)
        return false;
    return DescartaResultados(ctx_);
}

} // namespace vendrix
