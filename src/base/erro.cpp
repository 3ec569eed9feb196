#include "base/erro.h"

namespace vendrix {

std::string DescricaoErro(int numero) {
    switch (numero) {
    case NumeroErro::EstouroCapacidade: return "Overflow";
    case NumeroErro::IndiceForaDoIntervalo: return "Subscript out of range";
    case NumeroErro::DivisaoPorZero: return "Division by zero";
    case NumeroErro::TipoIncompativel: return "Type mismatch";
    case NumeroErro::ArquivoNaoEncontradoSo: return "File not found";
    case NumeroErro::UpdateSemEdicao: return "Update or CancelUpdate without AddNew or Edit.";
    case NumeroErro::SemRegistroAtual: return "No current record.";
    case NumeroErro::ArquivoNaoEncontrado: return "Could not find file.";
    case NumeroErro::ErroDisco: return "Disk or network error.";
    case NumeroErro::ArquivoDanificado: return "Unrecognized database format or damaged file.";
    case NumeroErro::CampoInexistente: return "Item not found in this collection.";
    default: return "Application-defined or object-defined error";
    }
}

void LancaErro(int numero) { throw ErroExecucao(numero, DescricaoErro(numero)); }

} // namespace vendrix
