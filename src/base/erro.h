// Run-time failures of the program: a number and a description, as the error reporter and the
// callers that test specific numbers (3021, 3024, ...) expect.
#pragma once

#include <stdexcept>
#include <string>

namespace vendrix {

// Error numbers the program tests by value.
namespace NumeroErro {
inline constexpr int ChamadaInvalida = 5;       // invalid procedure call or argument
inline constexpr int EstouroCapacidade = 6;     // overflow
inline constexpr int MemoriaInsuficiente = 7;   // out of memory
inline constexpr int IndiceForaDoIntervalo = 9; // subscript out of range
inline constexpr int DivisaoPorZero = 11;
inline constexpr int TipoIncompativel = 13;     // type mismatch
inline constexpr int ArquivoNaoEncontradoSo = 53;
// A record file used against its layout: a fault of the program, never of the disk.
inline constexpr int ModoArquivoIncorreto = 54;         // written while open for reading only, or closed
inline constexpr int ComprimentoRegistroIncorreto = 59; // a record of another length than the file's
inline constexpr int NumeroRegistroIncorreto = 63;      // a record number below 1
inline constexpr int ObjetoNaoDefinido = 91;
inline constexpr int UsoInvalidoNull = 94;
inline constexpr int UpdateSemEdicao = 3020;    // Update or field write without AddNew/Edit
inline constexpr int SemRegistroAtual = 3021;
inline constexpr int ArquivoNaoEncontrado = 3024;
inline constexpr int ErroDisco = 3043;
inline constexpr int ArquivoDanificado = 3049;
inline constexpr int CampoInexistente = 3265;   // item not found in this collection
inline constexpr int NaoAtualizavel = 3027;     // a read-only recordset asked to change
inline constexpr int ArquivoEmUso = 3045;       // locked by another program
inline constexpr int ArquivoSomenteLeitura = 3051;
inline constexpr int ArquivoSubstituido = 3197; // the database file was replaced under an open connection
inline constexpr int IndicadorInvalido = 3159;  // a bookmark of no row
inline constexpr int CampoPequenoDemais = 3163; // text longer than its column
inline constexpr int CampoNaoAtualizavel = 3164;
inline constexpr int RegistroExcluido = 3167;
inline constexpr int EstouroCampoNumerico = 3349; // a number outside its column's range
inline constexpr int ErroBancoGenerico = 3000;
}

class ErroExecucao : public std::runtime_error {
public:
    ErroExecucao(int numero, std::string descricao)
        : std::runtime_error(descricao), Numero(numero), Descricao(std::move(descricao)) {}
    int Numero;
    std::string Descricao;
};

// Raises an error with its usual description, as the user reads it (in Portuguese).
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
