#include "results/mensagem_erro_calculo.h"

#include "base/numeros.h"
#include "data/programa.h"
#include "engine/estado_flecha.h"
#include "engine/estado_tirante.h"

namespace vendrix {

namespace {

constexpr const char* kQuebra = "\r\n";

MensagemErroCalculo FormaCurta(const Programa& ctx) {
    MensagemErroCalculo m;
    m.Mostra = true;
    m.Caixa.Titulo = "Fôrma menor que o tamanho da peça";
    m.Caixa.Texto = "A fôrma " + ctx.Forma.TextoPeca + " é menor do que a peça que será fabricada." + kQuebra +
                    "Procure corrigir a correspondente fôrma no cadastro de fôrmas";
    m.Caixa.Icone = Icone::Informacao;
    m.Pagina = 0;
    return m;
}

MensagemErroCalculo Tirante(const Programa& ctx) {
    const EstadoCalculo& c = ctx.Calculo;
    MensagemErroCalculo m;
    m.Mostra = true;
    m.Pagina = 1;
    if (AvaliaTirante(c.ForcaTirante, c.ResistenciaTirante, ctx.CalculoAtual.GamaF) == EstadoTirante::Comprimido) {
        m.Caixa.Titulo = "Tirante comprimido";
        m.Caixa.Texto = "A força no tirante é " + Formata(c.ForcaTirante, "#") + " kgf: o tirante está comprimido." +
                        kQuebra + "Um tirante não resiste à compressão. Verifique a geometria e as cargas do pórtico.";
        m.Caixa.Icone = Icone::Critico;
        return m;
    }
    const double coeficiente = c.CoeficienteTirante;
    // A coefficient just under the minimum, or at the breaking bound, shows the decimals that set it
    // apart.
    const auto [texto, minimo] = TextosDoCoeficiente(coeficiente, ctx.CalculoAtual.GamaF, "0.##", "");
    const std::string linha1 = "O coeficiente de segurança no tirante deve ser maior ou igual a " + minimo + kQuebra;
    const std::string linha2 = "A força no tirante é " + Formata(c.ForcaTirante, "#") +
                               " kgf. e a resistência do tirante é " + Formata(c.ResistenciaTirante, "#") +
                               " Kgf." + kQuebra;
    std::string linha3, linha4;
    // The fixed thresholds only choose the wording; the calculation decided that the tie rod fails.
    if (coeficiente < CoeficienteDeRuptura) {
        m.Caixa.Titulo = "Tirante Rompe! Verifique.";
        linha3 = "O coeficiente de segurança " + texto + " está extremamente baixo!" + kQuebra;
        linha4 = "Neste caso o tirante ROMPE! Altere o tirante para corrigir!";
        m.Caixa.Icone = Icone::Critico;
    } else if (coeficiente <= 1.5) {
        m.Caixa.Titulo = "Tirante insuficiente";
        linha3 = "O coeficiente de segurança " + texto + " está abaixo." + kQuebra;
        linha4 = "Altere os dados do tirante, para melhorar o coeficiente.";
        m.Caixa.Icone = Icone::Pergunta;
    } else {
        m.Caixa.Titulo = "Altere dados do tirante";
        linha3 = "O coeficiente de segurança é " + texto + kQuebra;
        linha4 = "Altere os dados do tirante, para corrigir o coeficiente.";
        m.Caixa.Icone = Icone::Exclamacao;
    }
    m.Caixa.Texto = linha1 + linha2 + linha3 + linha4;
    return m;
}

MensagemErroCalculo Deformacao(const Programa& ctx) {
    MensagemErroCalculo m;
    m.Mostra = true;
    m.Pagina = 3;
    m.ProcessaEventos = true;
    m.Caixa.Titulo = "Deformação Excessiva";
    const double admissivel = FlechaPermissivel(ctx.CalculoAtual.Vao, ctx.CalculoAtual.Flecha);
    const auto [flecha, limite] = TextosDoVeredito(ctx.Calculo.FlechaMaxima, admissivel, "#.0");
    m.Caixa.Texto = std::string("Ocorreu uma deformação excessiva na viga.") + kQuebra +
                    "A deformação permissível é de " + limite + " cm." + kQuebra +
                    "A deformação que ocorreu na viga foi de " + flecha + " cm." + kQuebra +
                    "Analise e procure corrigir para que não ocorra isso.";
    m.Caixa.Icone = Icone::Informacao;
    return m;
}

} // namespace

MensagemErroCalculo MensagemDoErro(const Programa& ctx) {
    switch (ctx.CodigoErro) {
    case 1: return FormaCurta(ctx);
    case 2: return Tirante(ctx);
    case 3: return Deformacao(ctx);
    default: return {};
    }
}

} // namespace vendrix
