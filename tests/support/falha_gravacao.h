// A disk that refuses the writes of one open database, for the tests of what a failed save tells
// the user and leaves behind: while one of these lives, every write to the database's own file fails
// with `codigo` (SQLITE_FULL for a full disk, SQLITE_IOERR_WRITE for a write the disk refused).
// Reads, and the journal, go on as before, so the engine rolls the failed transaction back.
#pragma once

#include <sqlite3.h>

namespace vendrix::teste {

class FalhaNaGravacao {
public:
    FalhaNaGravacao(sqlite3* banco, int codigo) {
        sqlite3_file_control(banco, "main", SQLITE_FCNTL_FILE_POINTER, &arquivo_);
        if (!arquivo_ || !arquivo_->pMethods) return;
        original_ = arquivo_->pMethods;
        falhos_ = *original_;
        falhos_.xWrite = [](sqlite3_file*, const void*, int, sqlite3_int64) { return codigoAtual_; };
        codigoAtual_ = codigo;
        arquivo_->pMethods = &falhos_;
    }
    ~FalhaNaGravacao() {
        if (original_ && arquivo_->pMethods == &falhos_) arquivo_->pMethods = original_;
    }
    FalhaNaGravacao(const FalhaNaGravacao&) = delete;
    FalhaNaGravacao& operator=(const FalhaNaGravacao&) = delete;

private:
    sqlite3_file* arquivo_ = nullptr;
    const sqlite3_io_methods* original_ = nullptr;
    sqlite3_io_methods falhos_{};
    static inline int codigoAtual_ = SQLITE_FULL;
};

} // namespace vendrix::teste
