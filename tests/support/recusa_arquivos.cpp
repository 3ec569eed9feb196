// The program's renames pass through here, in a test program that uses RecusaArquivos: refused for
// the names asked while one lives, handed to the system otherwise.
#include "support/recusa_arquivos.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vendrix::teste {
namespace {

struct EstadoRecusa {
    std::mutex trava;
    bool ativa = false;
    std::vector<std::string> nomes;
    int codigo = ENOSPC;
    int restantes = RecusaArquivos::Sempre;
    std::atomic<int> recusados{0};
};

EstadoRecusa& Estado() {
    static EstadoRecusa r;
    return r;
}

// The error that refuses the rename onto `destino` now (counted), or 0 when it goes through.
int Recusa(const char* destino) {
    EstadoRecusa& r = Estado();
    std::lock_guard<std::mutex> lock(r.trava);
    if (!r.ativa || r.restantes == 0) return 0;
    const std::string nome = std::filesystem::path(destino).filename().string();
    if (std::find(r.nomes.begin(), r.nomes.end(), nome) == r.nomes.end()) return 0;
    if (r.restantes > 0) --r.restantes;
    ++r.recusados;
    return r.codigo;
}

} // namespace

RecusaArquivos::RecusaArquivos(std::vector<std::string> nomes, int codigo, int vezes) {
    EstadoRecusa& r = Estado();
    std::lock_guard<std::mutex> lock(r.trava);
    r.nomes = std::move(nomes);
    r.codigo = codigo;
    r.restantes = vezes;
    r.recusados = 0;
    r.ativa = true;
}

RecusaArquivos::~RecusaArquivos() {
    EstadoRecusa& r = Estado();
    std::lock_guard<std::mutex> lock(r.trava);
    r.ativa = false;
}

int RecusaArquivos::Recusados() const { return Estado().recusados; }

} // namespace vendrix::teste

extern "C" int rename(const char* de, const char* para) {
    if (const int codigo = vendrix::teste::Recusa(para)) {
        errno = codigo;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, de, AT_FDCWD, para, 0));
}
