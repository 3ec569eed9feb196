// A disk that refuses one read of the database, for the tests of what a read the disk refuses tells
// the user and leaves behind: while one of these lives, the engine's reads of the file named `nome`
// (its own file, not its journal) are counted from 0, and the one the case names (or that one and every
// one after it) fails with `codigo` (EIO: an input/output error) as the system call would; every
// other read goes through. Without a
// read named, reads are only counted: a first run finds how many reads a step makes.
#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <string>
#include <string_view>

#include <sys/types.h>
#include <unistd.h>

namespace vendrix::teste {

// The read refused: the `ordem`-th of the file, or the first that starts at byte `deslocamento`;
// with `eAsSeguintes`, every read of the file after the `ordem`-th too (a disk that has failed).
struct LeituraRecusada {
    int ordem = -1;
    long long deslocamento = -1;
    bool eAsSeguintes = false;
};

class FalhaNaLeitura {
public:
    static constexpr int Nenhuma = -1;
    using Leitura = LeituraRecusada;
    explicit FalhaNaLeitura(std::string nome, Leitura leitura = {}, int codigo = EIO) {
        nome_ = "/" + std::move(nome);
        leitura_ = leitura;
        codigo_ = codigo;
        lidas_ = recusadas_ = 0;
        vfs_ = sqlite3_vfs_find("unix");
        Troca("read", read_, reinterpret_cast<sqlite3_syscall_ptr>(&Read));
        Troca("pread", pread_, reinterpret_cast<sqlite3_syscall_ptr>(&Pread));
        Troca("pread64", pread64_, reinterpret_cast<sqlite3_syscall_ptr>(&Pread64));
    }
    ~FalhaNaLeitura() {
        if (read_) vfs_->xSetSystemCall(vfs_, "read", read_);
        if (pread_) vfs_->xSetSystemCall(vfs_, "pread", pread_);
        if (pread64_) vfs_->xSetSystemCall(vfs_, "pread64", pread64_);
        read_ = pread_ = pread64_ = nullptr;
    }
    FalhaNaLeitura(const FalhaNaLeitura&) = delete;
    FalhaNaLeitura& operator=(const FalhaNaLeitura&) = delete;

    // How many reads of the file were made, and how many refused, so far.
    static int Lidas() { return lidas_; }
    static int Recusadas() { return recusadas_; }

private:
    void Troca(const char* nome, sqlite3_syscall_ptr& original, sqlite3_syscall_ptr falha) {
        original = vfs_->xGetSystemCall(vfs_, nome);
        if (original && vfs_->xSetSystemCall(vfs_, nome, falha) != SQLITE_OK) original = nullptr;
    }
    // Whether this read, of the file `fd` stands for at byte `deslocamento` (-1: where the file is),
    // is refused (and errno set).
    static bool Recusa(int fd, long long deslocamento) {
        char alvo[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), alvo, sizeof alvo);
        if (n <= 0 || !std::string_view(alvo, static_cast<std::size_t>(n)).ends_with(nome_)) return false;
        if (deslocamento < 0) deslocamento = ::lseek(fd, 0, SEEK_CUR);
        const int ordem = lidas_++;
        const bool recusa = ordem == leitura_.ordem || (leitura_.eAsSeguintes && leitura_.ordem >= 0 && ordem > leitura_.ordem) ||
                            (leitura_.deslocamento >= 0 && deslocamento == leitura_.deslocamento);
        if (!recusa) return false;
        if (!leitura_.eAsSeguintes) leitura_ = {}; // one read only
        ++recusadas_;
        errno = codigo_;
        return true;
    }
    static ssize_t Read(int fd, void* b, size_t n) {
        if (Recusa(fd, -1)) return -1;
        return reinterpret_cast<ssize_t (*)(int, void*, size_t)>(read_)(fd, b, n);
    }
    static ssize_t Pread(int fd, void* b, size_t n, off_t o) {
        if (Recusa(fd, o)) return -1;
        return reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(pread_)(fd, b, n, o);
    }
    static ssize_t Pread64(int fd, void* b, size_t n, off64_t o) {
        if (Recusa(fd, o)) return -1;
        return reinterpret_cast<ssize_t (*)(int, void*, size_t, off64_t)>(pread64_)(fd, b, n, o);
    }

    sqlite3_vfs* vfs_ = nullptr;
    static inline sqlite3_syscall_ptr read_ = nullptr, pread_ = nullptr, pread64_ = nullptr;
    static inline std::string nome_;
    static inline Leitura leitura_;
    static inline int codigo_ = EIO, lidas_ = 0, recusadas_ = 0;
};

} // namespace vendrix::teste
