#include "base/registro_erros.h"

#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/substituicao_arquivo.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendrix {

namespace {
const char* const kMeses[12] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
constexpr const char* CabecalhoRegistro = "***** NAO APAGUE AS LINHAS ABAIXO *****\r\n\r\n";
std::string Versao() {
    return std::to_string(VersaoMaior) + "." + std::to_string(VersaoMenor) + "." + std::to_string(VersaoRevisao);
}
} // namespace

std::string DataPorExtenso(const std::tm& q) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d-%s-%04d", q.tm_mday, kMeses[q.tm_mon % 12], q.tm_year + 1900);
    return buf;
}

std::string LinhasRegistroErro(const std::string& rotina, const std::string& descricao, long numero,
                               const std::tm& q) {
    char hora[16];
    std::snprintf(hora, sizeof hora, "%02d:%02d", q.tm_hour, q.tm_min);
    // A number that is not negative is written with a leading blank, as the log always had it.
    std::string num = numero < 0 ? std::to_string(numero) : " " + std::to_string(numero);
    std::string s;
    s += DataPorExtenso(q) + "  " + hora + "\r\n";
    s += "Usuário: \r\n";
    s += std::string("Programa: ") + TituloPrograma + "\r\n";
    s += "Rotina: " + rotina + "\r\n";
    s += "Versão " + Versao() + "\r\n";
    s += "Erro número: " + num + "\r\n";
    s += "Descrição: " + descricao + "\r\n";
    s += "\r\n";
    return s;
}

std::string TextoMensagemErro(const std::string& rotina, const std::string& descricao, long numero) {
    return std::string("Erro no Programa ") + TituloPrograma + "\r" +
           "Anote os dados abaixo e informe ao desenvolvedor :\r" + "\r" +
           "Rotina em que houve o erro: " + rotina + "\r" + "Versão " + Versao() + "\r" +
           "Erro número: " + std::to_string(numero) + "\r" + "Descrição: " + descricao;
}

std::string TextoRegistroImproprio(const std::string& caminho) {
    return "O registro de erros " + caminho +
           " não é um arquivo comum (é um link simbólico ou outro objeto), e o programa não o segue para fora da "
           "pasta de dados. Este erro não foi anotado nele.";
}

namespace {

// Writes all of `texto` at the end of the open log; the system's error code when it could not.
int Acrescenta(int fd, const std::string& texto) {
    std::size_t feito = 0;
    while (feito < texto.size()) {
        const ssize_t n = ::write(fd, texto.data() + feito, texto.size() - feito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        feito += static_cast<std::size_t>(n);
    }
    return 0;
}

// The log opened for appending, never through a link: -1 with the words to tell, or with none when
// there is no data folder to hold it.
int AbreRegistro(const std::string& caminho, std::string& motivo) {
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    const int causa = errno;
    if (causa == ELOOP || causa == EISDIR) motivo = TextoRegistroImproprio(caminho);
    else if (!NadaNoCaminho(causa)) motivo = "Este erro não foi anotado em " + caminho + ": " + ErroDoDisco(causa).Descricao;
    return -1;
}

// A log that is one of several names of one file (a folder copied as hard-linked snapshots) is not
// written in place, which would add the entry to every copy: it is replaced by a new file with its
// old lines and the entry, as the other files of the data folder are, and the other names keep
// theirs. The system's error code when it could not be read.
int SubstituiRegistro(const std::string& caminho, const std::string& texto) {
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    std::string conteudo;
    char bloco[65536];
    ssize_t n;
    while ((n = ::read(fd, bloco, sizeof bloco)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int causa = errno;
            ::close(fd);
            return causa;
        }
        conteudo.append(bloco, static_cast<std::size_t>(n));
    }
    ::close(fd);
    SubstituiArquivo(caminho, conteudo + texto, Sincronia::Nenhuma);
    return 0;
}

} // namespace

std::string GravaRegistroErro(const std::string& caminhoPrograma, const std::string& linhas) {
    const std::string caminho = caminhoPrograma + "Dados/Erros.txt";
    std::string motivo;
    try {
        // A link is never followed out of the folder, nor written in place of the log it stands for.
        const auto antes = Examina(caminho);
        if (antes && !S_ISREG(antes->st_mode)) return TextoRegistroImproprio(caminho);
        const int fd = AbreRegistro(caminho, motivo);
        if (fd < 0) return motivo;
        struct stat st {};
        int causa = ::fstat(fd, &st) == 0 ? 0 : errno;
        const std::string texto = (antes ? "" : std::string(CabecalhoRegistro)) + linhas;
        const bool compartilhado = causa == 0 && st.st_nlink > 1;
        if (causa == 0 && !S_ISREG(st.st_mode)) motivo = TextoRegistroImproprio(caminho);
        else if (causa == 0 && !compartilhado) causa = Acrescenta(fd, texto);
        ::close(fd);
        if (compartilhado && motivo.empty()) causa = SubstituiRegistro(caminho, texto);
        if (causa != 0) motivo = "Este erro não foi anotado em " + caminho + ": " + ErroDoDisco(causa).Descricao;
    } catch (const ErroExecucao& e) {
        motivo = "Este erro não foi anotado em " + caminho + ": " + e.Descricao;
    }
    return motivo;
}

void TrataErro(ContextoBase& ctx, const std::string& rotina, const std::string& descricao, long numero) {
    if (EhErroDisco(static_cast<int>(numero))) {
        // Nothing for the developer: the user is told what the disk did.
        try {
            if (ctx.sons) ctx.sons->TocaSom(1);
        } catch (...) {
        }
        try {
            if (ctx.dialogos) ctx.dialogos->Critica(TituloErroDisco, TextoErroDisco(descricao));
        } catch (...) {
        }
        return;
    }
    std::string naoAnotado;
    try {
        std::time_t t = std::time(nullptr);
        std::tm q{};
        localtime_r(&t, &q);
        naoAnotado = GravaRegistroErro(ctx.CaminhoPrograma, LinhasRegistroErro(rotina, descricao, numero, q));
    } catch (...) {
    }
    try {
        if (ctx.sons) ctx.sons->TocaSom(1);
    } catch (...) {
    }
    try {
        if (ctx.dialogos) ctx.dialogos->Critica("Tratamento de Erros", TextoMensagemErro(rotina, descricao, numero) +
                                                                   (naoAnotado.empty() ? "" : "\r\r" + naoAnotado));
    } catch (...) {
    }
}

} // namespace vendrix
