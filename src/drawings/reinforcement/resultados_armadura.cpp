#include "drawings/reinforcement/resultados_armadura.h"

#include "base/erro.h"
#include "data/arquivos_resultado.h"
#include "engine/registros_resultado.h"

#include <filesystem>
#include <system_error>

namespace vendrix {

void ResultadoAusente(const char* nome) {
    throw ErroSemResultados(NumeroErro::ArquivoNaoEncontradoSo,
                       std::string("Resultados do cálculo não encontrados (") + nome + "). Calcule o pórtico novamente.");
}

namespace {

[[noreturn]] void ResultadoIncompleto(const char* nome) {
    throw ErroSemResultados(NumeroErro::ArquivoDanificado, std::string("Resultados do cálculo incompletos (") + nome +
                                                               "). Calcule o pórtico novamente.");
}

// A file that is not of a length the calculation writes, or holds a value that is not finite, stops
// the drawing as one cut short does.
template <class R>
std::vector<R> LeTodos(const std::string& pastaDados, const char* nome, std::size_t usados) {
    std::error_code erro;
    if (!std::filesystem::exists(pastaDados + nome, erro)) ResultadoAusente(nome);
    auto lidos = LeResultado<R>(pastaDados, nome, usados);
    if (!lidos) ResultadoIncompleto(nome);
    return std::move(*lidos);
}

} // namespace

std::vector<RegistroCalculo> LeCalculoArmadura(const std::string& pastaDados) {
    return LeTodos<RegistroCalculo>(pastaDados, ArquivoCalculo, EstacoesArmadura);
}

std::vector<RegistroArmadura> LeRegistrosArmadura(const std::string& pastaDados) {
    return LeTodos<RegistroArmadura>(pastaDados, ArquivoArmadura, TodosRegistros);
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
