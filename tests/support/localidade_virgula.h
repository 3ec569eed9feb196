// The Brazilian desktop the program's users run, for the tests of every layer: while one of these
// lives, the C library's locale and the C++ global locale are pt_BR.UTF-8 (decimal comma, its letter
// rules), as a QApplication sets them from the user's environment; the ones before come back when it
// ends. A machine without that locale fails the test that needs it, with the way to provide it: a run
// that skipped these tests would vouch for nothing.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

namespace vendrix::teste {

inline constexpr const char* LocalidadeBrasileira = "pt_BR.UTF-8";

class LocalidadeVirgula {
public:
    LocalidadeVirgula() : antesC_(std::setlocale(LC_ALL, nullptr)), antesCpp_(std::locale()) {
        if (!std::setlocale(LC_ALL, LocalidadeBrasileira)) {
            ADD_FAILURE() << "A localidade " << LocalidadeBrasileira
                          << " falta nesta máquina: gere-a (localedef -i pt_BR -f UTF-8 pt_BR.UTF-8, ou o pacote "
                             "locales com pt_BR.UTF-8 em /etc/locale.gen e locale-gen) e rode os testes de novo.";
            return;
        }
        try {
            std::locale::global(std::locale(LocalidadeBrasileira));
        } catch (const std::runtime_error&) {
            std::setlocale(LC_ALL, antesC_.c_str());
            ADD_FAILURE() << "A biblioteca C++ não abre a localidade " << LocalidadeBrasileira << '.';
            return;
        }
        ativa_ = true;
    }
    ~LocalidadeVirgula() {
        // std::locale::global sets the C locale too when the new one has a name: the C one goes last.
        std::locale::global(antesCpp_);
        std::setlocale(LC_ALL, antesC_.c_str());
    }
    LocalidadeVirgula(const LocalidadeVirgula&) = delete;
    LocalidadeVirgula& operator=(const LocalidadeVirgula&) = delete;

    // Whether the comma locale is in force (the failure is already reported when it is not).
    explicit operator bool() const { return ativa_; }

private:
    std::string antesC_;
    std::locale antesCpp_;
    bool ativa_ = false;
};

// Runs `passo` in the locale the test program started in, then again under the comma locale: the
// same texts, parses and files are expected from both.
template <class Passo>
void EmCadaLocalidade(Passo&& passo) {
    {
        SCOPED_TRACE(std::string("localidade ") + std::setlocale(LC_ALL, nullptr));
        passo();
    }
    LocalidadeVirgula local;
    if (!local) return;
    SCOPED_TRACE(std::string("localidade ") + LocalidadeBrasileira);
    passo();
}

} // namespace vendrix::teste
