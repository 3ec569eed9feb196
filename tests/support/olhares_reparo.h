// The looks a start makes for what a repair stopped between its renames left (the rebuilt copy, the
// data folder's list, the kept original), each refused by the disk: one row of a table of cases each,
// for the window's start-up and for vendrix-calc alike.
#pragma once

#include "support/falha_armada.h"
#include "support/falha_exame.h"

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace vendrix::teste {

struct OlharRecusado {
    const char* nome;
    std::function<FalhaArmada()> arma;
};

inline std::vector<OlharRecusado> OlharesRecusadosAosArquivosDeUmReparo() {
    auto exame = [](const char* nome) {
        return [nome] { return FalhaArmada::De<ExameRecusado>(std::vector<std::string>{nome}, EIO, ExameRecusado::Por::Caminho); };
    };
    return {
        {"the look at the rebuilt copy", exame("Dezavaza.mdb.reparo")},
        {"the data folder's list",
         [] { return FalhaArmada::De<ListagemRecusada>(std::vector<std::string>{"Dados"}, EIO); }},
        {"the look at the kept original", exame("Dezavaza.mdb.bak")},
    };
}

} // namespace vendrix::teste
