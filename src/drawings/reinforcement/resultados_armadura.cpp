#include "drawings/reinforcement/resultados_armadura.h"

#include "base/erro.h"
#include "engine/extremos_barras.h"
#include "engine/registros_resultado.h"

namespace vendrix {

namespace {

[[noreturn]] void SemResultados(MotivoSemResultados motivo, const char* nome) {
    const bool ausente = motivo == MotivoSemResultados::CalculoInterrompido;
    throw ErroSemResultados(motivo, ausente ? NumeroErro::ArquivoNaoEncontradoSo : NumeroErro::ArquivoDanificado,
                            std::string(ausente ? "Resultados do cálculo não encontrados (" : "Resultados do cálculo incompletos (") +
                                nome + "). Calcule o pórtico novamente.");
}

template <class R>
std::vector<R> LeTodos(const LeituraResultados& leitura, const std::string& pastaDados, const char* nome,
                       std::size_t usados) {
    auto lidos = LeResultadoLido<R>(pastaDados, nome, leitura.Falta(nome), usados);
    if (!lidos) SemResultados(lidos.Motivo(), nome);
    return *lidos;
}

// A run's ends may sit on the piece's ends up to rounding.
constexpr double ToleranciaPeca = 1e-6; // cm

bool NoIntervalo(double x, double inicio, double fim) { return x >= inicio - ToleranciaPeca && x <= fim + ToleranciaPeca; }

} // namespace

std::vector<RegistroCalculo> LeCalculoArmadura(const LeituraResultados& leitura, const std::string& pastaDados) {
    return LeTodos<RegistroCalculo>(leitura, pastaDados, ArquivoCalculo, EstacoesArmadura);
}

std::vector<RegistroArmadura> LeRegistrosArmadura(const LeituraResultados& leitura, const std::string& pastaDados) {
    return LeTodos<RegistroArmadura>(leitura, pastaDados, ArquivoArmadura, TodosRegistros);
}

std::vector<TrechoArmadura> TrechosDaPeca(const std::vector<RegistroArmadura>& registros, std::int16_t peca,
                                          const CalculoAtualDados& c) {
    const double pilar = ComprimentoPilarCm(c), viga = ComprimentoInclinadoViga(c);
    std::vector<TrechoArmadura> r;
    for (const auto& g : registros) {
        if (g.Peca != peca) continue;
        const bool cabe = peca == PecaPilar ? NoIntervalo(g.Comeco, -pilar, 0) && NoIntervalo(g.Fim, -pilar, 0)
                                            : NoIntervalo(g.Comeco, 0, viga) && NoIntervalo(g.Fim, 0, viga) &&
                                                  g.Comeco <= g.Fim + ToleranciaPeca;
        if (!cabe) SemResultados(MotivoSemResultados::ArquivosAlterados, ArquivoArmadura);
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
