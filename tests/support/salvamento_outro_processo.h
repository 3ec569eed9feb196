// A save of a file by another process, still writing its new file until it is killed: what a
// program stopped half way through a save leaves behind.
#pragma once

#include "base/substituicao_arquivo.h"

#include <filesystem>
#include <string>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace vendrix::teste {

class SalvamentoOutroProcesso {
public:
    // Returns once the other process has made its new file beside `destino` and written into it.
    explicit SalvamentoOutroProcesso(const std::filesystem::path& destino) {
        int canal[2];
        if (::pipe(canal) != 0) return;
        filho_ = ::fork();
        if (filho_ == 0) {
            ::close(canal[0]);
            ArquivoTemporario novo(destino);
            const std::string metade = "metade do salvamento";
            const std::string nome = novo.Caminho().string();
            if (::write(novo.Descritor(), metade.data(), metade.size()) < 0 ||
                ::write(canal[1], nome.data(), nome.size()) < 0)
                ::_exit(1);
            ::close(canal[1]);
            for (;;) ::pause();
        }
        ::close(canal[1]);
        char parte[512];
        std::string nome;
        for (ssize_t n; (n = ::read(canal[0], parte, sizeof parte)) > 0;) nome.append(parte, static_cast<std::size_t>(n));
        ::close(canal[0]);
        caminho_ = nome;
    }
    ~SalvamentoOutroProcesso() { Mata(); }
    SalvamentoOutroProcesso(const SalvamentoOutroProcesso&) = delete;
    SalvamentoOutroProcesso& operator=(const SalvamentoOutroProcesso&) = delete;

    // The new file the save is writing.
    const std::filesystem::path& Caminho() const { return caminho_; }
    // The process is killed and gone: its new file stays behind.
    void Mata() {
        if (filho_ <= 0) return;
        ::kill(filho_, SIGKILL);
        ::waitpid(filho_, nullptr, 0);
        filho_ = -1;
    }

private:
    pid_t filho_ = -1;
    std::filesystem::path caminho_;
};

} // namespace vendrix::teste
