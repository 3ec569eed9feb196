// Run-time failures of the program: a number and a description, as the error reporter and the
// callers that test specific numbers (3021, 3024, ...) expect.
#pragma once

#include <stdexcept>
#include <string>

namespace vendrix {

// Error numbers the program tests by value.
namespace NumeroErro {
inline constexpr int EstouroCapacidade = 6;     // overflow
inline constexpr int IndiceForaDoIntervalo = 9; // subscript out of range
inline constexpr int DivisaoPorZero = 11;
inline constexpr int TipoIncompativel = 13;     // type mismatch
inline constexpr int ArquivoNaoEncontradoSo = 53;
inline constexpr int UpdateSemEdicao = 3020;    // Update or field write without AddNew/Edit
inline constexpr int SemRegistroAtual = 3021;
inline constexpr int ArquivoNaoEncontrado = 3024;
inline constexpr int ErroDisco = 3043;
inline constexpr int ArquivoDanificado = 3049;
inline constexpr int CampoInexistente = 3265;   // item not found in this collection
inline constexpr int ErroBancoGenerico = 3000;
}

class ErroExecucao : public std::runtime_error {
public:
    ErroExecucao(int numero, std::string descricao)
        : std::runtime_error(descricao), Numero(numero), Descricao(std::move(descricao)) {}
    int Numero;
    std::string Descricao;
};

// Raises the language's own error with its usual description.
[[noreturn]] void LancaErro(int numero);
std::string DescricaoErro(int numero);

// Runs a step whose failure the caller lets pass ("go on with the next step"); returns whether it ran.
template <class F>
bool IgnoraFalha(F&& passo) {
    try {
        passo();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace vendrix
