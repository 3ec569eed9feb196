#include "base/erro_disco.h"

#include <algorithm>
#include <cerrno>

namespace vendrix {

namespace {
// Between the cause and what was kept, as the message boxes break their lines.
constexpr char SeparadorSaldo = '\r';
} // namespace

bool DizOQueFicou(const std::string& descricao) { return descricao.find(SeparadorSaldo) != std::string::npos; }

ErroExecucao ErroDoDisco(int codigoSistema) {
    switch (codigoSistema) {
    case ENOSPC:
    case EDQUOT: return ErroExecucao(NumeroErro::ErroDisco, "O disco está cheio.");
    case EFBIG: return ErroExecucao(NumeroErro::ErroDisco, "O arquivo passou do tamanho que o sistema permite.");
    case EROFS: return ErroExecucao(NumeroErro::ErroDisco, "O disco só permite leitura.");
    case EACCES:
    case EPERM: return ErroExecucao(NumeroErro::ErroDisco, "Não há permissão para gravar nesta pasta.");
    case ENOLCK: return ErroExecucao(NumeroErro::ErroDisco, "O sistema de arquivos desta pasta não permite travar arquivos.");
    case ELOOP:
        return ErroExecucao(NumeroErro::ErroDisco,
                            "O caminho passa por links simbólicos que levam uns aos outros sem chegar a um arquivo.");
    case 0: return ErroExecucao(NumeroErro::ErroDisco, DescricaoErro(NumeroErro::ErroDisco));
    default:
        return ErroExecucao(NumeroErro::ErroDisco, "Erro de leitura ou gravação no disco (erro " +
                                                       std::to_string(codigoSistema) + " do sistema).");
    }
}

ErroExecucao ErroAoGravarArquivo(int codigoSistema) {
    switch (codigoSistema) {
    case ENOENT:
    case ENOTDIR: return ErroExecucao(NumeroErro::ErroDisco, "A pasta não existe.");
    case EISDIR: return ErroExecucao(NumeroErro::ErroDisco, "Já existe uma pasta com este nome.");
    default: return ErroDoDisco(codigoSistema);
    }
}

bool EhErroDisco(int numero) { return numero == NumeroErro::ErroDisco || numero == NumeroErro::ArquivoSomenteLeitura; }

bool EhErroDisco(const std::exception& e) {
    const auto* erro = dynamic_cast<const ErroExecucao*>(&e);
    return erro && EhErroDisco(erro->Numero);
}

ErroExecucao ErroDiscoComSaldo(const ErroExecucao& causa, const std::string& guardado) {
    if (DizOQueFicou(causa.Descricao)) return causa;
    return ErroExecucao(causa.Numero, causa.Descricao + SeparadorSaldo + guardado);
}

std::string TextoErroDisco(const std::string& descricao) {
    if (DizOQueFicou(descricao)) return descricao;
    return descricao + SeparadorSaldo + "Nada foi gravado.";
}

std::string TextoErroDiscoLinha(const std::string& descricao) {
    std::string linha = TextoErroDisco(descricao);
    std::replace(linha.begin(), linha.end(), SeparadorSaldo, ' ');
    return linha;
}

} // namespace vendrix
