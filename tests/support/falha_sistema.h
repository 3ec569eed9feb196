// Faults put at one system call of the program, for the tests of what a save does when that call
// fails or when another process acts at that very moment. While one of these lives, the calls it
// names fail, or run the test's step first; every other call goes to the system as it is. Opens
// are refused by recusa_arquivos.h, the one home of the open shim.
#pragma once

#include "support/recusa_arquivos.h"

#include <functional>
#include <string>
#include <vector>

namespace vendrix::teste {

// A disk that does not confirm the folders it is asked to flush: an fsync of a folder's descriptor
// fails with `codigo`; those of plain files go through.
class PastaNaoSincroniza {
public:
    explicit PastaNaoSincroniza(int codigo);
    ~PastaNaoSincroniza();
    PastaNaoSincroniza(const PastaNaoSincroniza&) = delete;
    PastaNaoSincroniza& operator=(const PastaNaoSincroniza&) = delete;
    int Recusados() const;
};

// A disk that does not confirm the flush of some files (a full disk found only then, as a file system
// that allocates late finds it): an fsync or fdatasync of a file of one of the names given fails with
// `codigo`; those of other files go through.
class DescargaRecusada {
public:
    DescargaRecusada(std::vector<std::string> nomes, int codigo);
    ~DescargaRecusada();
    DescargaRecusada(const DescargaRecusada&) = delete;
    DescargaRecusada& operator=(const DescargaRecusada&) = delete;
    int Recusados() const;
};

// A process out of descriptors: duplicating one (F_DUPFD, F_DUPFD_CLOEXEC) fails with EMFILE.
class SemDescritores {
public:
    SemDescritores();
    ~SemDescritores();
    SemDescritores(const SemDescritores&) = delete;
    SemDescritores& operator=(const SemDescritores&) = delete;
    int Recusados() const;
};

// A file system that keeps no locks of open files: a lock an open file asks for itself (F_OFD_SETLK),
// and a whole-file lock (flock), fail with `codigo`.
class TravaRecusada {
public:
    explicit TravaRecusada(int codigo);
    ~TravaRecusada();
    TravaRecusada(const TravaRecusada&) = delete;
    TravaRecusada& operator=(const TravaRecusada&) = delete;
    int Recusados() const;
};

// `passo` runs once, just before the next lock an open file asks for itself (F_OFD_SETLK), whoever
// asks; the lock is then asked of the system. `passo` itself meets no such step.
class AntesDaTrava {
public:
    explicit AntesDaTrava(std::function<void()> passo);
    ~AntesDaTrava();
    AntesDaTrava(const AntesDaTrava&) = delete;
    AntesDaTrava& operator=(const AntesDaTrava&) = delete;
    bool Executado() const;
};

// `passo`, while set (an empty one clears it), is told the name of every file the process flushes
// (fsync, fdatasync), as the system names it, just before the flush reaches the system: a test can
// hold a process there, as a commit's journal is made sure of.
void AoDescarregar(std::function<void(const std::string& arquivo)> passo);

// The renames and the flushes of folders the process makes, in the order they reach the system,
// while one lives: "renomeia <target>" and "sincroniza <folder>".
class RegistroDisco {
public:
    RegistroDisco();
    ~RegistroDisco();
    RegistroDisco(const RegistroDisco&) = delete;
    RegistroDisco& operator=(const RegistroDisco&) = delete;
    std::vector<std::string> Operacoes() const;
};

} // namespace vendrix::teste
