#include "base/erro_disco.h"

#include <cerrno>

namespace vendrix {

ErroExecucao ErroDoDisco(int codigoSistema) {
    switch (codigoSistema) {
    case ENOSPC:
    case EDQUOT: return ErroExecucao(NumeroErro::ErroDisco, "O disco está cheio.");
    case EFBIG: return ErroExecucao(NumeroErro::ErroDisco, "O arquivo passou do tamanho que o sistema permite.");
    case EROFS: return ErroExecucao(NumeroErro::ErroDisco, "O disco só permite leitura.");
    case EACCES:
    case EPERM: return ErroExecucao(NumeroErro::ErroDisco, "Não há permissão para gravar nesta pasta.");
    case 0: return ErroExecucao(NumeroErro::ErroDisco, DescricaoErro(NumeroErro::ErroDisco));
    default:
        return ErroExecucao(NumeroErro::ErroDisco, "Erro de leitura ou gravação no disco (erro " +
                                                       std::to_string(codigoSistema) + " do sistema).");
    }
}

bool EhErroDisco(int numero) { return numero == NumeroErro::ErroDisco || numero == NumeroErro::ArquivoSomenteLeitura; }

std::string TextoErroDisco(const std::string& descricao) { return descricao + "\rNada foi gravado."; }

} // namespace vendrix
