#include "engine/verifica_entrada.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/programa.h"
#include "data/vao_forma_viga.h"
#include "data/verifica_linhas.h"
#include "engine/analise_portico.h"
#include "engine/registros_projeto.h"

#include <cmath>
#include <optional>
#include <string>

namespace vendrix {

namespace {

void Recusa(const std::optional<RecusaLinha>& r) {
    if (r) throw CalculoRecusado(*r);
}

// What the outputs take as written by a run is all a run writes.
template <class R>
void VerificaImagem(const ImagemArquivo<R>& img, const char* arquivo) {
    for (const auto& r : img.Registros)
        if (!Utilizavel(r))
            throw ErroExecucao(NumeroErro::EstouroCapacidade, std::string("Cálculo interrompido: a análise (") + arquivo +
                                                                  ") não resultou em números finitos dentro do "
                                                                  "alcance do programa.");
}

} // namespace

void VerificaResultadosFinitos(const ResultadosAnalise& r) {
    VerificaImagem(r.Momentos, ArquivoMomentos);
    VerificaImagem(r.Cortantes, ArquivoCortantes);
    VerificaImagem(r.Normais, ArquivoNormais);
    VerificaImagem(r.Deformacoes, ArquivoDeformacoes);
    VerificaImagem(r.VentoMomentos, ArquivoVentoMomentos);
    VerificaImagem(r.VentoCortantes, ArquivoVentoCortantes);
    VerificaImagem(r.VentoNormais, ArquivoVentoNormais);
    VerificaImagem(r.VentoDeformacoes, ArquivoVentoDeformacoes);
    VerificaImagem(r.Tirante, ArquivoTirante);
    VerificaImagem(r.Manuseio, ArquivoManuseio);
    VerificaImagem(r.Resumo, ArquivoResumo);
    VerificaImagem(r.Esforcos, ArquivoEsforcos);
}

void VerificaEstacaoProjetada(const RegistroCalculo& r, int estacao) {
    if (!Utilizavel(r))
        throw ErroExecucao(NumeroErro::EstouroCapacidade,
                           std::string("Cálculo interrompido: o dimensionamento da estação ") + std::to_string(estacao) +
                               " (" + ArquivoCalculo + ") não resultou em valores dentro do alcance do programa.");
}

void VerificaTrechosArmadura(const std::vector<RegistroArmadura>& trechos, double comprimentoPilar,
                             double comprimentoViga) {
    for (const auto& t : trechos)
        if (!TrechoEscrito(t, comprimentoPilar, comprimentoViga))
            throw ErroExecucao(NumeroErro::EstouroCapacidade,
                               std::string("o trecho de barras ") + (t.Peca == PecaPilar ? "do pilar" : "da viga") +
                                   " na linha " + std::to_string(t.Linha) + ", de " + TextoNumero(t.Comeco) + " a " +
                                   TextoNumero(t.Fim) + " cm, está fora do alcance do programa (" + ArquivoArmadura +
                                   ").");
}

InclinacaoLida VerificaCalculoGuardado(db::Database& banco, std::int32_t codigoCalculo) {
    const auto linhas = LeLinhasCalculo(banco, codigoCalculo);
    Recusa(VerificaLinhasCalculo(linhas));
    return InclinacaoDasLinhas(linhas.Viga, linhas.Calculo ? linhas.Calculo->Numero("Inclinacao") : 0);
}

InclinacaoLida VerificaEntradaCalculo(Programa& ctx) {
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& banco = *ctx.BancoDados;
    const auto& c = ctx.CalculoAtual;
    auto linhas = LeLinhasCalculo(banco, c.CodigoCalculo);
    Recusa(VerificaLinhasCalculo(linhas));
    // The run computes the members with the form-works they name, whatever the stored row names.
    if (!linhas.Calculo || linhas.Pilar.Codigo != c.CodigoPilar) linhas.Pilar = LeForma(banco, c.CodigoPilar);
    if (!linhas.Calculo || linhas.Viga.Codigo != c.CodigoViga) linhas.Viga = LeForma(banco, c.CodigoViga);
    Recusa(VerificaCalculoEmMemoria(linhas, c));
    return InclinacaoDasLinhas(linhas.Viga, c.Inclinacao);
}

void VerificaResultadoFinito(double valor, const std::string& oQue) {
    if (!std::isfinite(valor))
        throw ErroExecucao(NumeroErro::EstouroCapacidade,
                           "Cálculo interrompido: " + oQue + " não resultou em um número finito.");
}

} // namespace vendrix
