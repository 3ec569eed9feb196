#include "engine/inclinacao_portico.h"

#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/progresso.h"
#include "data/linhas_calculo.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "data/secao_posicao.h"

namespace vendrix {

std::optional<std::string> TextoInclinacaoDiferente(double inclinacao, const std::string& nomeViga,
                                                    std::optional<double> propria) {
    // A difference past the fifteen digits a slope is written with is none the user could see.
    if (!propria || TextoNumero(*propria) == TextoNumero(inclinacao)) return std::nullopt;
    return "A inclinação da cobertura deste cálculo (" + TextoNumero(inclinacao) + " graus) não é a da fôrma da viga " +
           nomeViga + " (" + TextoNumero(*propria) + " graus).\r\nO pórtico será calculado com a inclinação da fôrma.";
}

void AvisaInclinacaoDiferente(Programa& ctx) {
    if (!ctx.BancoDados || !ctx.dialogos) return;
    const auto& c = ctx.CalculoAtual;
    const FormaLida viga = LeForma(*ctx.BancoDados, c.CodigoViga);
    if (!viga.Elemento) return;
    const auto texto = TextoInclinacaoDiferente(c.Inclinacao, TextoForma(viga.Nome(), viga.Codigo),
                                                InclinacaoPropriaViga(viga.Modelo(), viga.Medidas()));
    if (!texto) return;
    // The busy pointer gives way while the box waits for the user.
    if (ctx.progresso) ctx.progresso->Ocupado(false);
    ctx.dialogos->Informacao("Inclinação da Cobertura", *texto, Icone::Exclamacao);
    if (ctx.progresso) ctx.progresso->Ocupado(true);
}

} // namespace vendrix
