// What the tests of start-ups at once on one data folder share: a signal between two processes, a
// wait that tells the test it began, and the boxes of a start-up written out for the test to read.
#pragma once

#include "base/dialogos.h"
#include "base/progresso.h"

#include <fstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace vendrix::teste {

// A channel that carries a signal from one process to the other. Each process keeps the end it uses:
// a wait for a signal from a process that has ended comes back false, and a signal to one that has
// ended is lost.
class Sinal {
public:
    Sinal() {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fd_) != 0) fd_[0] = fd_[1] = -1;
    }
    ~Sinal() {
        Fecha(0);
        Fecha(1);
    }
    Sinal(const Sinal&) = delete;
    Sinal& operator=(const Sinal&) = delete;
    // Closes both ends: for a process that neither sends nor receives on it, so that its end never
    // keeps a wait of the others' from ending.
    void Fecha() {
        Fecha(0);
        Fecha(1);
    }
    void SoEnvia() { Fecha(0); }
    void SoRecebe() { Fecha(1); }
    void Envia() {
        const char c = 1;
        (void)!::send(fd_[1], &c, 1, MSG_NOSIGNAL);
    }
    bool Recebe() {
        char c = 0;
        return ::recv(fd_[0], &c, 1, 0) == 1;
    }

private:
    void Fecha(int i) {
        if (fd_[i] >= 0) ::close(fd_[i]);
        fd_[i] = -1;
    }
    int fd_[2];
};

// The second start-up's wait for the data folder, shown: the first is let go on.
class SoltaNaEspera : public Progresso {
public:
    explicit SoltaNaEspera(Sinal& solta) : solta_(solta) {}
    void Espera(const std::string& texto) override {
        if (!Esperas.empty()) return;
        Esperas.push_back(texto);
        solta_.Envia();
    }
    std::vector<std::string> Esperas;

private:
    Sinal& solta_;
};

// Each box of a start-up, its title and text on a line each (the texts break lines with '\r').
inline void GravaCaixas(const std::string& arquivo, const std::vector<Mensagem>& caixas) {
    std::ofstream f(arquivo, std::ios::binary);
    for (const auto& m : caixas) f << m.Titulo << '\n' << m.Texto << '\n';
}

inline std::vector<std::string> TextosDasCaixas(const std::string& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    std::vector<std::string> textos;
    for (std::string titulo, texto; std::getline(f, titulo) && std::getline(f, texto);) textos.push_back(texto);
    return textos;
}

inline int Ocorrencias(const std::vector<std::string>& textos, const std::string& trecho) {
    int n = 0;
    for (const auto& t : textos)
        for (auto p = t.find(trecho); p != std::string::npos; p = t.find(trecho, p + 1)) ++n;
    return n;
}

} // namespace vendrix::teste
