#include "drawings/reinforcement/resultados_armadura.h"

#include "base/arquivo_registros.h"
#include "base/erro.h"
#include "engine/registros_resultado.h"

#include <filesystem>
#include <system_error>

namespace vendrix {

namespace {

[[noreturn]] void ResultadoAusente(const char* nome) {
    throw ErroExecucao(NumeroErro::ArquivoNaoEncontradoSo,
                       std::string("Resultados do cálculo não encontrados (") + nome + "). Calcule o pórtico novamente.");
}

// The size of a result file; an absent one stops the drawing.
std::uintmax_t TamanhoResultado(const std::string& caminho, const char* nome) {
    std::error_code erro;
    const auto tamanho = std::filesystem::file_size(caminho, erro);
    if (erro) ResultadoAusente(nome);
    return tamanho;
}

[[noreturn]] void ResultadoIncompleto(const char* nome) {
    throw ErroExecucao(NumeroErro::ArquivoDanificado, std::string("Resultados do cálculo incompletos (") + nome +
                                                          "). Calcule o pórtico novamente.");
}

template <class R>
std::vector<R> LeTodos(const std::string& caminho, std::size_t n, const char* nome) {
    ArquivoRegistros arq(caminho, R::Tamanho, ArquivoRegistros::Modo::Leitura);
    if (!arq.Aberto()) ResultadoAusente(nome);
    std::vector<R> r;
    r.reserve(n);
    BufferRegistro b(R::Tamanho);
    for (std::size_t k = 1; k <= n; ++k) {
        if (!arq.Le(static_cast<std::int64_t>(k), b)) ResultadoIncompleto(nome);
        r.push_back(R::Le(b));
    }
    return r;
}

} // namespace

std::vector<RegistroCalculo> LeCalculoArmadura(const std::string& pastaDados) {
    const std::string caminho = pastaDados + ArquivoCalculo;
    if (TamanhoResultado(caminho, ArquivoCalculo) != EstacoesArmadura * RegistroCalculo::Tamanho)
        ResultadoIncompleto(ArquivoCalculo);
    return LeTodos<RegistroCalculo>(caminho, EstacoesArmadura, ArquivoCalculo);
}

std::vector<RegistroArmadura> LeRegistrosArmadura(const std::string& pastaDados) {
    const std::string caminho = pastaDados + ArquivoArmadura;
    const auto tamanho = TamanhoResultado(caminho, ArquivoArmadura);
    if (tamanho % RegistroArmadura::Tamanho != 0) ResultadoIncompleto(ArquivoArmadura);
    return LeTodos<RegistroArmadura>(caminho, tamanho / RegistroArmadura::Tamanho, ArquivoArmadura);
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
