#include "results/confirma_bitolas.h"

#include "results/mudanca_bitola.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "base/espera.h"
#include "base/numeros.h"
#include "data/banco_dados.h"
#include "data/descarte_resultados.h"
#include "data/programa.h"
#include "data/transacao.h"
#include "data/trava_dados.h"
#include "input/tela_cargas.h"

#include <QListWidget>

namespace vendrix {

namespace {

// The gauges the calculation screen shows: the chosen list's items and the stirrup box.
void BitolasDaTela(Programa& ctx, TelaCargas& cargas) {
    auto& c = ctx.CalculoAtual;
    QListWidget& escolhidas = *cargas.Lista[1];
    auto item = [&](int i) {
        double v = 0;
        return i < escolhidas.count() && TextoParaNumero(escolhidas.item(i)->text().toStdString(), v) ? v : 0.0;
    };
    c.Ferro1 = item(0);
    c.Ferro2 = item(1);
    c.Estribo = cargas.TextoC[11]->Valor();
}

void BitolasDoRegistro(Programa& ctx) {
    const auto gravadas = LeBitolasCalculo(ctx);
    if (!gravadas) return;
    auto& c = ctx.CalculoAtual;
    c.Ferro1 = gravadas->Ferro1;
    c.Ferro2 = gravadas->Ferro2;
    c.Estribo = gravadas->Estribo;
}

// Results of another calculation that took the folder meanwhile are that one's, and stay vouched for.
void MarcaCalculoPendente(Programa& ctx) {
    ctx.CalculoEfetuado = Falso;
    IgnoraFalha([&] { DescartaResultados(ctx, {.SoDoCalculo = ctx.CalculoAtual.CodigoCalculo}); });
}

} // namespace

std::optional<BitolasCalculo> LeBitolasCalculo(Programa& ctx) {
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT Ferro1, Ferro2, Estribo FROM Calculos WHERE CodigoCalculo = ?",
                                           {static_cast<long long>(ctx.CalculoAtual.CodigoCalculo)});
    if (rs->Eof()) return std::nullopt;
    return BitolasCalculo{rs->Double("Ferro1"), rs->Double("Ferro2"), rs->Double("Estribo")};
}

void GravaBitolasCalculo(Programa& ctx) {
    const auto& c = ctx.CalculoAtual;
    // No run of another process writes the files or their record meanwhile; a folder held past the
    // wait keeps the gauges from being vouched for, not from being stored.
    std::optional<TravaDados> trava;
    IgnoraFalha([&] {
        trava.emplace(ctx.PastaDados(), ModoTrava::Exclusiva, AvisoDoContexto(ctx, ctx.Calculo.EsperaTrava));
    });
    if (!trava) ctx.Calculo.MudancaBitolaPendente.reset();
    // The gauges and what vouches for the results designed with them: together or not at all.
    Transacao t(ctx);
    ctx.BancoDados->Execute("UPDATE Calculos SET Ferro1 = ?, Ferro2 = ?, Estribo = ? WHERE CodigoCalculo = ?",
                            {c.Ferro1, c.Ferro2, c.Estribo, static_cast<long long>(c.CodigoCalculo)});
    ConfirmaMudancaPendente(ctx);
    t.Confirma();
}

bool ConfirmarMudancaBitolas(Programa& ctx, TelaCargas* cargas, const std::function<void()>& desenhaArmadura) {
    ctx.Desenho.BitolaAlterada = Falso;
    const std::int32_t resposta =
        ctx.dialogos ? ctx.dialogos->PerguntaSimNao("Alteração nas bitolas",
                                                    "Houve alteração nas bitolas dos ferros\r\n"
                                                    "Deseja gravar estas alterações?",
                                                    Icone::Pergunta, 2)
                     : RespostaNao;
    // Only an explicit No throws the changed gauges away.
    if (resposta == RespostaCancelar) {
        ctx.Desenho.BitolaAlterada = Verdadeiro;
        return false;
    }
    auto& c = ctx.CalculoAtual;
    if (resposta != RespostaSim) {
        IgnoraFalha([&] {
            if (cargas) BitolasDaTela(ctx, *cargas);
            else BitolasDoRegistro(ctx);
        });
        const CalculoAtualDados armazenado = c;
        const std::int16_t tipoPeca = ctx.Forma.TipoPecaAtual;
        const bool ok = RefazComBitolas(ctx);
        ctx.Forma.TipoPecaAtual = tipoPeca;
        if (ok) {
            if (desenhaArmadura) desenhaArmadura();
            return true;
        }
        // The files still hold the changed gauges: they no longer count as the stored calculation's.
        c = armazenado;
        MarcaCalculoPendente(ctx);
        return true;
    }
    if (c.Ferro1 == c.Ferro2) c.Ferro2 = 0;
    if (cargas) {
        IgnoraFalha([&] { cargas->TextoC[11]->DefineTexto(QString::fromStdString(TextoNumero(c.Estribo))); });
        IgnoraFalha([&] { cargas->MostraBitolasEscolhidas(c.Ferro1, c.Ferro2); });
    }
    IgnoraFalha([&] { GravaBitolasCalculo(ctx); });
    return true;
}

} // namespace vendrix
