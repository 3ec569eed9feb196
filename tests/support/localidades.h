// The locales the program's users may start it in, for the tests of every layer. While a guard lives,
// the C library's locale and the C++ global locale are that one, as a QApplication sets them from the
// user's environment; the ones before come back when it ends. A machine without the locale fails the
// test that needs it, saying how to provide it: a run that skipped these tests would vouch for nothing.
//  - LocalidadeVirgula: pt_BR.UTF-8, the Brazilian desktop (decimal comma).
//  - LocalidadeTurca: a Turkish single-byte locale (ISO-8859-9), where "i" is not the lower case of
//    "I" and the bytes above 127 are letters with their own case: what a fold of the current locale
//    gets wrong. Made for the run with localedef in a temporary folder, as few machines carry it.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace vendrix::teste {

inline constexpr const char* LocalidadeBrasileira = "pt_BR.UTF-8";
inline constexpr const char* LocalidadeTurcaNome = "tr_TR.ISO-8859-9";

class LocalidadeGuarda {
public:
    LocalidadeGuarda(const LocalidadeGuarda&) = delete;
    LocalidadeGuarda& operator=(const LocalidadeGuarda&) = delete;
    ~LocalidadeGuarda() {
        // std::locale::global sets the C locale too when the new one has a name: the C one goes last.
        std::locale::global(antesCpp_);
        std::setlocale(LC_ALL, antesC_.c_str());
    }
    // Whether the locale is in force (the failure is already reported when it is not).
    explicit operator bool() const { return ativa_; }

protected:
    LocalidadeGuarda() : antesC_(std::setlocale(LC_ALL, nullptr)), antesCpp_(std::locale()) {}

    // Puts `nome` in force, looked for in `pasta` when one is given; `comoGerar` tells the person
    // running the tests how to provide it.
    void Ativa(const char* nome, const std::optional<std::filesystem::path>& pasta, const std::string& comoGerar) {
        const char* locpath = std::getenv("LOCPATH");
        const std::optional<std::string> antesLocpath = locpath ? std::optional<std::string>(locpath) : std::nullopt;
        if (pasta) ::setenv("LOCPATH", pasta->c_str(), 1);
        const bool c = std::setlocale(LC_ALL, nome) != nullptr;
        bool cpp = false;
        if (c) {
            try {
                std::locale::global(std::locale(nome));
                cpp = true;
            } catch (const std::runtime_error&) {
            }
        }
        // Once loaded, the locale no longer needs its folder; the one before is looked for where it was.
        if (pasta) {
            if (antesLocpath) ::setenv("LOCPATH", antesLocpath->c_str(), 1);
            else ::unsetenv("LOCPATH");
        }
        if (!c || !cpp) {
            std::setlocale(LC_ALL, antesC_.c_str());
            ADD_FAILURE() << "A localidade " << nome << " falta nesta máquina: " << comoGerar
                          << ", e rode os testes de novo.";
            return;
        }
        ativa_ = true;
    }

private:
    std::string antesC_;
    std::locale antesCpp_;
    bool ativa_ = false;
};

class LocalidadeVirgula : public LocalidadeGuarda {
public:
    LocalidadeVirgula() {
        Ativa(LocalidadeBrasileira, std::nullopt,
              "gere-a (localedef -i pt_BR -f UTF-8 pt_BR.UTF-8, ou o pacote locales com pt_BR.UTF-8 em "
              "/etc/locale.gen e locale-gen)");
    }
};

class LocalidadeTurca : public LocalidadeGuarda {
public:
    LocalidadeTurca() {
        Ativa(LocalidadeTurcaNome, Pasta(),
              "o teste a gera com localedef a partir das definições do pacote locales (/usr/share/i18n): "
              "instale-o");
    }

private:
    // The folder the locale is made in, once for the run of the test program; none when it cannot be made.
    static std::optional<std::filesystem::path> Pasta() {
        static const std::optional<std::filesystem::path> pasta = [] () -> std::optional<std::filesystem::path> {
            namespace fs = std::filesystem;
            const fs::path p = fs::temp_directory_path() / ("vendrix_localidades_" + std::to_string(::getpid()));
            std::error_code ec;
            fs::create_directories(p, ec);
            const std::string comando = "localedef -i tr_TR -f ISO-8859-9 '" + (p / LocalidadeTurcaNome).string() +
                                        "' >/dev/null 2>&1";
            if (std::system(comando.c_str()) != 0 || !fs::exists(p / LocalidadeTurcaNome)) return std::nullopt;
            // Gone when the test program ends.
            static const struct Limpa {
                fs::path p;
                ~Limpa() {
                    std::error_code e;
                    fs::remove_all(p, e);
                }
            } limpa{p};
            return p;
        }();
        return pasta;
    }
};

// Runs `passo` in the locale the test program started in, then again under each of the user locales
// the program must not follow in its texts, parses, files and names: the same is expected from all.
template <class Passo>
void EmCadaLocalidade(Passo&& passo) {
    {
        SCOPED_TRACE(std::string("localidade ") + std::setlocale(LC_ALL, nullptr));
        passo();
    }
    {
        LocalidadeVirgula local;
        if (local) {
            SCOPED_TRACE(std::string("localidade ") + LocalidadeBrasileira);
            passo();
        }
    }
    LocalidadeTurca local;
    if (!local) return;
    SCOPED_TRACE(std::string("localidade ") + LocalidadeTurcaNome);
    passo();
}

} // namespace vendrix::teste
