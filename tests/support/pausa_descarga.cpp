// A program held at its first flush to the disk, for the tests that need a run of another process
// caught half way. Loaded into a program a test starts (LD_PRELOAD), it takes the place of fsync and
// fdatasync. The test passes two pipe ends in VENDRIX_PAUSA_DESCARGA, "<told>,<released>": at its
// first flush the program writes one byte to the first, then waits for a byte or the end of the
// second (the test lets it go, or is gone), and flushes. Every later flush goes straight through.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_pausada{false};

void PausaNaPrimeira() {
    if (g_pausada.exchange(true)) return;
    const char* canais = std::getenv("VENDRIX_PAUSA_DESCARGA");
    int avisa = -1, solta = -1;
    if (!canais || std::sscanf(canais, "%d,%d", &avisa, &solta) != 2) return;
    const int erro = errno;
    char byte = 1;
    while (::write(avisa, &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(avisa);
    while (::read(solta, &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(solta);
    errno = erro;
}

} // namespace

extern "C" int fsync(int fd) {
    PausaNaPrimeira();
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd) {
    PausaNaPrimeira();
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
