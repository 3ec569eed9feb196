// A step run in a child process of its own, under a limit of address space and one of processor
// time: a step that would take the memory or the time a hostile file asks for is stopped by the
// system, and the test says how it ended. The step answers with words: empty when all it checked
// held. Under the address sanitizer, whose shadow memory reserves far more address space than any
// such limit, only the time is limited.
#pragma once

#include <csignal>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VENDRIX_TESTE_SANITIZADO 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENDRIX_TESTE_SANITIZADO 1
#endif
#endif

namespace vendrix::teste {

struct FimDoFilho {
    bool normal = false;       // ended by its own exit, with no signal
    int sinal = 0;             // the signal that ended it (SIGXCPU past its time)
    std::string palavras;      // what the step said; "" when all held
    double segundosProcessador = 0;
};

// The address space the process uses now, in bytes (the step's limit is counted on top of it).
inline long long EspacoEmUso() {
    long paginas = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &paginas) != 1) paginas = 0;
        std::fclose(f);
    }
    return static_cast<long long>(paginas) * sysconf(_SC_PAGESIZE);
}

// Runs `passo` in a child process under at most `megabytes` of address space more than the parent
// uses, and `segundos` of processor time.
inline FimDoFilho EmProcessoLimitado(const std::function<std::string()>& passo, int megabytes = 48, int segundos = 5) {
    int canal[2];
    FimDoFilho fim;
    if (pipe(canal) != 0) return fim.palavras = "no pipe", fim;
    const long long espaco = EspacoEmUso() + megabytes * 1024LL * 1024LL;
    const pid_t filho = fork();
    if (filho == 0) {
        close(canal[0]);
        const rlimit tempo{static_cast<rlim_t>(segundos), static_cast<rlim_t>(segundos + 1)};
        setrlimit(RLIMIT_CPU, &tempo);
#ifndef VENDRIX_TESTE_SANITIZADO
        const rlimit memoria{static_cast<rlim_t>(espaco), static_cast<rlim_t>(espaco)};
        setrlimit(RLIMIT_AS, &memoria);
#else
        (void)espaco;
#endif
        std::string palavras;
        try {
            palavras = passo();
        } catch (const std::exception& e) {
            palavras = std::string("exception escaped: ") + e.what();
        } catch (...) {
            palavras = "exception escaped";
        }
        if (!palavras.empty() && write(canal[1], palavras.data(), palavras.size()) < 0) _exit(3);
        _exit(palavras.empty() ? 0 : 1);
    }
    close(canal[1]);
    if (filho < 0) return close(canal[0]), fim.palavras = "no fork", fim;
    char bloco[512];
    for (ssize_t n; (n = read(canal[0], bloco, sizeof bloco)) > 0;) fim.palavras.append(bloco, static_cast<std::size_t>(n));
    close(canal[0]);
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    fim.segundosProcessador = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
                              static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    fim.normal = WIFEXITED(estado);
    if (WIFSIGNALED(estado)) fim.sinal = WTERMSIG(estado);
    if (fim.normal && WEXITSTATUS(estado) != 0 && fim.palavras.empty()) fim.palavras = "exit " + std::to_string(WEXITSTATUS(estado));
    return fim;
}

// A child that ended by itself, all it checked holding, within the processor time the repair of a
// small file takes (not measured under the sanitizers, which slow it several times).
inline void EsperaFimDentroDosLimites(const FimDoFilho& fim) {
    EXPECT_TRUE(fim.normal) << "ended by signal " << fim.sinal;
    EXPECT_EQ(fim.palavras, "");
#ifndef VENDRIX_TESTE_SANITIZADO
    EXPECT_LT(fim.segundosProcessador, 2.5);
#endif
}

} // namespace vendrix::teste
