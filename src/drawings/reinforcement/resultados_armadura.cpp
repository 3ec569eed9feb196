#include "drawings/reinforcement/resultados_armadura.h"

#include "base/erro.h"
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

} // namespace

std::vector<RegistroCalculo> LeCalculoArmadura(const LeituraResultados& leitura, const std::string& pastaDados) {
    return LeTodos<RegistroCalculo>(leitura, pastaDados, ArquivoCalculo, EstacoesArmadura);
}

std::vector<RegistroArmadura> LeRegistrosArmadura(const LeituraResultados& leitura, const std::string& pastaDados) {
    return LeTodos<RegistroArmadura>(leitura, pastaDados, ArquivoArmadura, TodosRegistros);
}

std::vector<TrechoArmadura> TrechosDaPeca(const std::vector<RegistroArmadura>& registros, std::int16_t peca) {
    std::vector<TrechoArmadura> r;
    for (const auto& g : registros) {
        if (g.Peca != peca) continue;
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
