#include "results/confirma_bitolas.h"

#include "results/mudanca_bitola.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/espera.h"
#include "base/numeros.h"
#include "base/registro_erros.h"
#include "data/banco_dados.h"
#include "data/descarte_resultados.h"
#include "data/programa.h"
#include "data/transacao.h"
#include "data/trava_dados.h"
#include "dbengine/database.h"
#include "input/tela_cargas.h"
#include "shell/texto.h"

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
    // The calculation counts as not run either way; files left behind vouch for nothing.
    IgnoraFalha([&] { DescartaResultados(ctx, {.SoDoCalculo = ctx.CalculoAtual.CodigoCalculo}); });
}

// What Sim did when its store went through but the results it was to vouch for were withdrawn: the
// gauges are stored, and the file that was no longer the one the change wrote is named (or the look
// the disk refused told with its cause), so the user calculates again.
void DizResultadosRetirados(Programa& ctx, const std::exception_ptr& porque) {
    if (!ctx.dialogos) return;
    try {
        std::rethrow_exception(porque);
    } catch (const ErroArquivoAlterado& e) {
        const std::string texto =
            e.NaoRetirados.empty()
                ? "As bitolas foram gravadas, mas o arquivo de resultado " + e.Nome +
                      " não é mais o que foi gravado: os resultados foram retirados; calcule o pórtico novamente."
                : "As bitolas foram gravadas, mas o arquivo de resultado " + e.Nome + " não é mais o que foi gravado.\r" +
                      e.NaoRetirados + "\rCalcule o pórtico novamente.";
        ctx.dialogos->Informacao(TituloPrograma, texto, Icone::Exclamacao);
    } catch (const ErroExecucao& e) {
        // A look the disk refused; its description already says when the withdrawal failed too.
        const std::string saldo = DizOQueFicou(e.Descricao)
                                      ? "As bitolas foram gravadas; calcule o pórtico novamente."
                                      : "As bitolas foram gravadas; os resultados foram retirados: calcule o pórtico novamente.";
        ctx.dialogos->Critica(TituloErroDisco, e.Descricao + "\r" + saldo);
    } catch (const std::exception& e) {
        TrataErro(ctx, "GravaBitolasCalculo", e.what(), NumeroErro::ErroBancoGenerico);
    }
}

// Yes's store. A refusal is said by its cause: the holder's words for a database another program
// kept past the wait, the disk's for a disk that refused; anything else is the program's fault.
// Nothing was stored then, and the result is false. A store that went through and withdrew the
// results is said as such.
bool GravaBitolasNaResposta(Programa& ctx) {
    try {
        if (const std::exception_ptr retirados = GravaBitolasCalculo(ctx)) DizResultadosRetirados(ctx, retirados);
        return true;
    } catch (const ErroExecucao& e) {
        if (!AvisaAcaoDeOutroPrograma(ctx, e, ctx.BancoDados ? ctx.BancoDados->Path() : std::string()))
            TrataErro(ctx, "GravaBitolasCalculo", e.Descricao, e.Numero);
    } catch (const std::exception& e) {
        TrataErro(ctx, "GravaBitolasCalculo", e.what(), NumeroErro::ErroBancoGenerico);
    }
    return false;
}

} // namespace

std::exception_ptr GravaBitolasCalculo(Programa& ctx) {
    const auto& c = ctx.CalculoAtual;
    // A store refused leaves the database as it was, and the memory with it.
    const std::optional<ResultadosPendentes> pendente = ctx.Calculo.MudancaBitolaPendente;
    const Booleano16 efetuado = ctx.CalculoEfetuado;
    try {
        // No run of another process writes the files or their record meanwhile; a folder held past
        // the wait keeps the gauges from being vouched for, not from being stored.
        std::optional<TravaDados> trava;
        // A lock not had is answered just below: the results are left unvouched.
        IgnoraFalha([&] {
            trava.emplace(ctx.PastaDados(), ModoTrava::Exclusiva, AvisoDoContexto(ctx, ctx.Calculo.EsperaTrava));
        });
        if (!trava) ctx.Calculo.MudancaBitolaPendente.reset();
        // The gauges and what vouches for the results designed with them: together or not at all.
        // Read inside the transaction, which holds the database's write lock: no run of another
        // process commits between the look and the write.
        Transacao t(ctx);
        const bool mudam = !SaoAsBitolasGravadas(ctx, BitolasDoCalculo(c));
        ctx.BancoDados->Execute("UPDATE Calculos SET Ferro1 = ?, Ferro2 = ?, Estribo = ? WHERE CodigoCalculo = ?",
                                {c.Ferro1, c.Ferro2, c.Estribo, static_cast<long long>(c.CodigoCalculo)});
        // Results this program cannot vouch for were designed with other gauges than the ones now
        // stored; those of another calculation that took the folder meanwhile stay its own.
        std::exception_ptr alterado;
        if (!ConfirmaMudancaPendente(ctx, &alterado) && mudam) DescartaResultados(ctx, {.SoDoCalculo = c.CodigoCalculo});
        try {
            t.Confirma();
        } catch (...) {
            // The gauges are stored; a file of the change replaced since its check, or a look the disk
            // refused after the commit, withdrew what vouched for it: said as such, and the memory
            // stays as the withdrawal left it.
            if (t.Confirmada()) return std::current_exception();
            throw;
        }
        return alterado;
    } catch (...) {
        // Only a store that did not go through comes here: the memory as it was.
        ctx.Calculo.MudancaBitolaPendente = pendente;
        ctx.CalculoEfetuado = efetuado;
        throw;
    }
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
        // Gauges that could not be read back are no ground for results said to be the stored
        // calculation's: the refusal is told in its words and nothing runs, the change still pending.
        try {
            if (cargas) BitolasDaTela(ctx, *cargas);
            else BitolasDoRegistro(ctx);
        } catch (const std::exception& e) {
            shell::ReportaFalha(ctx, "ConfirmarMudancaBitolas", e);
            ctx.Desenho.BitolaAlterada = Verdadeiro;
            return false;
        }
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
    if (!GravaBitolasNaResposta(ctx)) {
        ctx.Desenho.BitolaAlterada = Verdadeiro;
        return false;
    }
    // Only gauges stored are shown as the calculation's.
    if (cargas) {
        shell::PassoRegistrado(ctx, "MostraBitolas",
                               [&] { cargas->TextoC[11]->DefineTexto(QString::fromStdString(TextoNumero(c.Estribo))); });
        shell::PassoRegistrado(ctx, "MostraBitolas", [&] { cargas->MostraBitolasEscolhidas(c.Ferro1, c.Ferro2); });
    }
    return true;
}

} // namespace vendrix
