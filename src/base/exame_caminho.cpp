#include "base/exame_caminho.h"

#include "base/erro_disco.h"

#include <cerrno>

namespace vendrix {

bool NadaNoCaminho(int codigoSistema) { return codigoSistema == ENOENT || codigoSistema == ENOTDIR; }

namespace {
std::optional<struct stat> Resposta(int rc, const struct stat& st) {
    if (rc == 0) return st;
    const int causa = errno;
    if (NadaNoCaminho(causa)) return std::nullopt;
    throw ErroDoDisco(causa);
}
} // namespace

std::optional<struct stat> Examina(const std::string& caminho) {
    struct stat st {};
    const int rc = ::lstat(caminho.c_str(), &st);
    return Resposta(rc, st);
}

std::optional<struct stat> ExaminaDestino(const std::string& caminho) {
    struct stat st {};
    const int rc = ::stat(caminho.c_str(), &st);
    return Resposta(rc, st);
}

bool MesmoArquivo(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool MesmoArquivoIntacto(const struct stat& antes, const struct stat& agora) {
    return MesmoArquivo(antes, agora) && antes.st_size == agora.st_size &&
           antes.st_mtim.tv_sec == agora.st_mtim.tv_sec && antes.st_mtim.tv_nsec == agora.st_mtim.tv_nsec &&
           antes.st_ctim.tv_sec == agora.st_ctim.tv_sec && antes.st_ctim.tv_nsec == agora.st_ctim.tv_nsec;
}

} // namespace vendrix
