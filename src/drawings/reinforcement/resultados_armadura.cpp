#include "drawings/reinforcement/resultados_armadura.h"

#include "base/erro.h"
#include "data/programa.h"
#include "engine/extremos_barras.h"
#include "engine/registros_resultado.h"

namespace vendrix {

namespace {

// `doCalculoAtual`: the folder holds the current calculation's results, so the file is the one at fault.
[[noreturn]] void SemResultados(MotivoSemResultados motivo, const char* nome, bool doCalculoAtual) {
    const bool ausente = motivo == MotivoSemResultados::CalculoInterrompido ||
                         motivo == MotivoSemResultados::ArquivosAusentes ||
                         motivo == MotivoSemResultados::VersaoAnterior;
    const int numero = motivo == MotivoSemResultados::BancoEmUso ? NumeroErro::ArquivoEmUso
                       : ausente                                  ? NumeroErro::ArquivoNaoEncontradoSo
                                                                  : NumeroErro::ArquivoDanificado;
    throw ErroSemResultados(motivo, numero, TextoSemResultados(motivo) + " (" + nome + ")",
                            doCalculoAtual ? nome : "");
}

template <class R>
std::vector<R> LeTodos(const LeituraResultados& leitura, const char* nome, std::size_t usados) {
    auto lidos = LeResultadoLido<R>(leitura, nome, usados);
    if (!lidos) SemResultados(lidos.Motivo(), nome, leitura.DoCalculoAtual());
    return *lidos;
}

} // namespace

std::vector<RegistroCalculo> LeCalculoArmadura(const LeituraResultados& leitura) {
    return LeTodos<RegistroCalculo>(leitura, ArquivoCalculo, EstacoesArmadura);
}

std::vector<RegistroArmadura> LeRegistrosArmadura(const LeituraResultados& leitura) {
    return LeTodos<RegistroArmadura>(leitura, ArquivoArmadura, TodosRegistros);
}

std::vector<TrechoArmadura> TrechosDaPeca(const std::vector<RegistroArmadura>& registros, std::int16_t peca,
                                          Programa& ctx) {
    const double pilar = ComprimentoPilarCm(ctx.CalculoAtual), viga = ComprimentoInclinadoViga(ctx);
    std::vector<TrechoArmadura> r;
    for (const auto& g : registros) {
        if (g.Peca != peca) continue;
        if (!TrechoEscrito(g, pilar, viga))
            SemResultados(MotivoSemResultados::ArquivosAlterados, ArquivoArmadura, true);
        TrechoArmadura t;
        t.FaceNegativa = g.Face;
        t.Linha = g.Linha;
        t.Quantidade = g.Qde;
        t.PosicaoInicial = g.Comeco;
        t.PosicaoFinal = g.Fim;
        r.push_back(t);
    }
    return r;
}

} // namespace vendrix
