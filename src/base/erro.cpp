#include "base/erro.h"

namespace vendrix {

std::string DescricaoErro(int numero) {
    switch (numero) {
    case NumeroErro::EstouroCapacidade: return "Estouro de capacidade";
    case NumeroErro::IndiceForaDoIntervalo: return "Subscrito fora do intervalo";
    case NumeroErro::DivisaoPorZero: return "Divisão por zero";
    case NumeroErro::TipoIncompativel: return "Tipos incompatíveis";
    case NumeroErro::ArquivoNaoEncontradoSo: return "Arquivo não encontrado";
    case NumeroErro::ModoArquivoIncorreto: return "Modo de arquivo incorreto";
    case NumeroErro::ComprimentoRegistroIncorreto: return "Comprimento de registro incorreto";
    case NumeroErro::NumeroRegistroIncorreto: return "Número de registro incorreto";
    case NumeroErro::ObjetoNaoDefinido: return "Variável de objeto ou variável do bloco With não definida";
    case NumeroErro::UsoInvalidoNull: return "Uso inválido de Null";
    case NumeroErro::UpdateSemEdicao: return "Update ou CancelUpdate sem AddNew ou Edit.";
    case NumeroErro::SemRegistroAtual: return "Nenhum registro atual.";
    case NumeroErro::ArquivoNaoEncontrado: return "Não foi possível localizar o arquivo.";
    case NumeroErro::NaoAtualizavel: return "Não é possível atualizar. O banco de dados ou o objeto é somente leitura.";
    case NumeroErro::ErroDisco: return "Erro de disco ou de rede.";
    case NumeroErro::ArquivoEmUso: return "O arquivo de banco de dados está em uso por outro programa.";
    case NumeroErro::ArquivoDanificado: return "Formato de banco de dados não reconhecido ou arquivo danificado.";
    case NumeroErro::ArquivoSomenteLeitura: return "O arquivo de banco de dados não pode ser gravado.";
    case NumeroErro::ArquivoSubstituido:
        return "O arquivo de banco de dados foi substituído por outro programa depois de aberto; esta gravação "
               "não foi feita nele.";
    case NumeroErro::IndicadorInvalido: return "Indicador inválido.";
    case NumeroErro::CampoPequenoDemais:
        return "O campo é pequeno demais para aceitar a quantidade de dados que se tentou adicionar.";
    case NumeroErro::CampoNaoAtualizavel: return "O campo não pode ser atualizado.";
    case NumeroErro::RegistroExcluido: return "O registro foi excluído.";
    case NumeroErro::CampoInexistente: return "Item não encontrado nesta coleção.";
    case NumeroErro::EstouroCampoNumerico: return "Estouro de campo numérico.";
    default: return "Erro definido pelo aplicativo ou pelo objeto";
    }
}

void LancaErro(int numero) { throw ErroExecucao(numero, DescricaoErro(numero)); }

} // namespace vendrix
