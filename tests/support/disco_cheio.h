// A disk that fills up, for the tests of what a failed write leaves behind: while one of these lives,
// no file of the process grows past `bytes` (the write fails as on a full disk; the signal the
// system sends for it is only counted).
#pragma once

#include <atomic>
#include <csignal>
#include <cstddef>

#include <sys/resource.h>

namespace vendrix::teste {

class DiscoCheio {
public:
    explicit DiscoCheio(std::size_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &antes_);
        recusados_ = 0;
        sinal_ = std::signal(SIGXFSZ, [](int) { ++recusados_; });
        rlimit limite = antes_;
        limite.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~DiscoCheio() {
        ::setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, sinal_);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

    // How many writes the full disk refused so far.
    int Recusados() const { return recusados_; }

private:
    rlimit antes_{};
    void (*sinal_)(int) = SIG_DFL;
    static inline std::atomic<int> recusados_{0};
};

} // namespace vendrix::teste
