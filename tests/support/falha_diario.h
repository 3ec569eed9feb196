// A disk that refuses the writes of the rollback journals, for the tests of a commit the disk refuses
// before anything of it reaches the database file: while one of these lives, the first `vezes` writes
// to a journal of any connection of the program fail with `codigo` (ENOSPC: the disk is full; EIO: the
// write was refused), as the system call would, and later ones go through.
#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <string>
#include <string_view>

#include <sys/types.h>
#include <unistd.h>

namespace vendrix::teste {

class FalhaNoDiario {
public:
    static constexpr int Sempre = -1;
    explicit FalhaNoDiario(int codigo, int vezes = 1) {
        codigo_ = codigo;
        restantes_ = vezes;
        recusadas_ = 0;
        vfs_ = sqlite3_vfs_find(nullptr);
        Troca("write", write_, reinterpret_cast<sqlite3_syscall_ptr>(&Write));
        Troca("pwrite", pwrite_, reinterpret_cast<sqlite3_syscall_ptr>(&Pwrite));
        Troca("pwrite64", pwrite64_, reinterpret_cast<sqlite3_syscall_ptr>(&Pwrite64));
    }
    ~FalhaNoDiario() {
        if (write_) vfs_->xSetSystemCall(vfs_, "write", write_);
        if (pwrite_) vfs_->xSetSystemCall(vfs_, "pwrite", pwrite_);
        if (pwrite64_) vfs_->xSetSystemCall(vfs_, "pwrite64", pwrite64_);
        write_ = pwrite_ = pwrite64_ = nullptr;
    }
    FalhaNoDiario(const FalhaNoDiario&) = delete;
    FalhaNoDiario& operator=(const FalhaNoDiario&) = delete;

    // How many journal writes were refused so far.
    static int Recusadas() { return recusadas_; }

private:
    void Troca(const char* nome, sqlite3_syscall_ptr& original, sqlite3_syscall_ptr falha) {
        original = vfs_->xGetSystemCall(vfs_, nome);
        if (original && vfs_->xSetSystemCall(vfs_, nome, falha) != SQLITE_OK) original = nullptr;
    }
    // Whether this write, to the file `fd` stands for, is refused (and errno set).
    static bool Recusa(int fd) {
        if (restantes_ == 0) return false;
        char alvo[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), alvo, sizeof alvo);
        constexpr std::string_view sufixo = "-journal";
        if (n <= 0 || !std::string_view(alvo, static_cast<std::size_t>(n)).ends_with(sufixo)) return false;
        if (restantes_ > 0) --restantes_;
        ++recusadas_;
        errno = codigo_;
        return true;
    }
    static ssize_t Write(int fd, const void* b, size_t n) {
        if (Recusa(fd)) return -1;
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(write_)(fd, b, n);
    }
    static ssize_t Pwrite(int fd, const void* b, size_t n, off_t o) {
        if (Recusa(fd)) return -1;
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(pwrite_)(fd, b, n, o);
    }
    static ssize_t Pwrite64(int fd, const void* b, size_t n, off64_t o) {
        if (Recusa(fd)) return -1;
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(pwrite64_)(fd, b, n, o);
    }

    sqlite3_vfs* vfs_ = nullptr;
    static inline sqlite3_syscall_ptr write_ = nullptr, pwrite_ = nullptr, pwrite64_ = nullptr;
    static inline int codigo_ = ENOSPC, restantes_ = 0, recusadas_ = 0;
};

} // namespace vendrix::teste
