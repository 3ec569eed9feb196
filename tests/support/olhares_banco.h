// The looks a start makes at the data folder and at the database (the folder, the file, the engine's
// own look for a journal or log beside it), each refused in turn at every position, with each cause
// of a table: for the window's start-up and for vendrix-calc alike. Only "no such name" says that
// nothing is there; every other refused look is the disk's error with its cause.
#pragma once

#include "support/falha_armada.h"
#include "support/falha_exame.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace vendrix::teste {

struct OlharAoBanco {
    const char* nome;
    std::vector<std::string> nomes; // what the look is refused at, and at anything reached through it
};

inline std::vector<OlharAoBanco> OlharesAoBanco() {
    return {
        {"the data folder", {"Dados"}},
        {"the database file", {"Dezavaza.mdb"}},
        {"the engine's look for a journal or log", {"Dezavaza.mdb-journal", "Dezavaza.mdb-wal"}},
    };
}

inline std::vector<int> CausasDeOlharRecusado() { return {ENOMEM, EACCES, EOVERFLOW, EIO}; }

// `executa` once for each position of a look at `olhar` (path or descriptor), the look at that
// position refused with `causa` (`executa` may let the refusal go early), then `confere` with the
// position; ends at the first position no look reached, and returns the positions swept.
inline int VarreOlhares(const OlharAoBanco& olhar, int causa, const std::function<void(FalhaArmada&)>& executa,
                        const std::function<void(int vez)>& confere) {
    constexpr int Limite = 500;
    for (int vez = 1; vez <= Limite; ++vez) {
        auto falha = FalhaArmada::De<ExameRecusado>(olhar.nomes, causa, ExameRecusado::Por::Ambos, vez);
        executa(falha);
        falha.Solta();
        if (falha.Recusados() == 0) return vez - 1;
        SCOPED_TRACE("look " + std::to_string(vez));
        confere(vez);
    }
    ADD_FAILURE() << "more than " << Limite << " looks";
    return Limite;
}

} // namespace vendrix::teste
