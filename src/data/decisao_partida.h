// The start-up's decision on the database file, made holding the data folder: one look at what
// stands there, one action, boxes shown once the folder is let go. Shared by the start-up's files.
#pragma once

#include "data/banco_dados.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace vendrix {

struct OpcoesPartida {
    std::chrono::milliseconds espera = EsperaTravaPadrao; // for the data folder and for a file held
    bool contaPendente = false; // a report no start-up told is told (the window's start-up)
    bool ofereceBranco = true;  // an empty path is offered a blank database
};

struct Partida {
    // As TestaBancoDados answers.
    std::int16_t numero = 0;
    // The user accepted a blank database and its creation ran, whatever its outcome: what now stands
    // at the path is to be decided on again.
    bool criado = false;
};

// The whole start-up's decision (see the table at the head of decisao_partida.cpp). The checked
// connection goes into `aberto` when given and the file proved usable. `reparo` holds the words of a
// repair or finishing this start-up made (handed in when an earlier decision made one), for the disk
// errors met after it.
Partida PartidaDoBanco(ContextoBase& ctx, const std::string& arquivo, const OpcoesPartida& opcoes,
                       std::unique_ptr<db::Database>* aberto, std::string& reparo);

} // namespace vendrix
