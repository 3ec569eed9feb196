#include "results/confirma_bitolas.h"

#include "results/mudanca_bitola.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "base/numeros.h"
#include "data/descarte_resultados.h"
#include "data/programa.h"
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
    auto& c = ctx.CalculoAtual;
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT Ferro1, Ferro2, Estribo FROM Calculos WHERE CodigoCalculo = ?",
                                           {static_cast<long long>(c.CodigoCalculo)});
    if (rs->Eof()) return;
    c.Ferro1 = rs->Double("Ferro1");
    c.Ferro2 = rs->Double("Ferro2");
    c.Estribo = rs->Double("Estribo");
}

// Results of another calculation that took the folder meanwhile are that one's, and stay vouched for.
void MarcaCalculoPendente(Programa& ctx) {
    ctx.CalculoEfetuado = Falso;
    IgnoraFalha([&] { DescartaResultados(ctx, {.SoDoCalculo = ctx.CalculoAtual.CodigoCalculo}); });
}

} // namespace

void GravaBitolasCalculo(Programa& ctx) {
    const auto& c = ctx.CalculoAtual;
    ctx.BancoDados->Execute("UPDATE Calculos SET Ferro1 = ?, Ferro2 = ?, Estribo = ? WHERE CodigoCalculo = ?",
                            {c.Ferro1, c.Ferro2, c.Estribo, static_cast<long long>(c.CodigoCalculo)});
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
