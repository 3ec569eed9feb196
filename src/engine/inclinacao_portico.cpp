/*
 * Decides whether a calculation's stated slope differs from its beam form-work's own, and builds
 * and shows the notice that the frame is taken at the form-work's slope. InclinacaoDiferente is
 * the single test, TextoInclinacaoDiferente adds the text, and AvisaInclinacaoDiferente shows it
 * through ctx.dialogos.
 */
#include "engine/inclinacao_portico.h"

#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/progresso.h"
#include "data/programa.h"
#include "data/secao_posicao.h"

namespace vendrix {

bool InclinacaoDiferente(double inclinacao, std::optional<double> propria) {
    // The texts TextoNumero writes are compared, not the doubles, so a difference it rounds away
    // counts as none; with no propria there is nothing to differ from.
    return propria && TextoNumero(*propria) != TextoNumero(inclinacao);
}

std::optional<std::string> TextoInclinacaoDiferente(double inclinacao, const std::string& nomeViga,
                                                    std::optional<double> propria) {
    if (!InclinacaoDiferente(inclinacao, propria)) return std::nullopt;
    return "A inclinação da cobertura deste cálculo (" + TextoNumero(inclinacao) + " graus) não é a da fôrma da viga " +
           nomeViga + " (" + TextoNumero(*propria) +
           " graus).\r\nO pórtico será calculado com a inclinação da fôrma.\r\nO peso próprio e as cargas no "
           "pórtico são os gravados neste cálculo, com a inclinação de " +
           TextoNumero(inclinacao) +
           " graus. Ao alterar o cálculo, o peso próprio gravado só é trocado pelo da inclinação da fôrma se for o "
           "que o programa calcula para a viga com a inclinação de " +
           TextoNumero(inclinacao) +
           " graus; outro peso gravado é mantido, e o proposto para a inclinação da fôrma só é usado se for "
           "digitado na caixa do peso próprio e o cálculo gravado.";
}

void AvisaInclinacaoDiferente(Programa& ctx, const InclinacaoLida& lida) {
    // Without a dialog object nothing is shown and the busy pointer is left untouched.
    if (!ctx.dialogos) return;
    const auto texto = TextoInclinacaoDiferente(lida.DoCalculo, TextoForma(lida.NomeViga, lida.CodigoViga), lida.Propria);
    if (!texto) return;
    // The busy pointer gives way while the box waits for the user.
    if (ctx.progresso) ctx.progresso->Ocupado(false);
    ctx.dialogos->Informacao("Inclinação da Cobertura", *texto, Icone::Exclamacao);
    if (ctx.progresso) ctx.progresso->Ocupado(true);
}

} // namespace vendrix
