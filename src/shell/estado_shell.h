// Program-wide state kept by the shell and read or written by the screens: the options in force, the
// open screen and output windows, the tool-switch flags and the update check's results.
#pragma once

#include "base/numeros.h"

#include <array>
#include <cstdint>
#include <string>

namespace vendrix::shell {

// What the update check read, and whether it failed.
struct DadosAtualizacao {
    Booleano16 ErroFtp = Falso;
    std::string NovaVersao;
    std::string DataVersao;
    std::string ComentarioVersao;
    std::string ImportanciaVersao;
};

struct EstadoShell {
    std::string VersaoPrograma;
    bool PrincipalCarregado = false;
    Booleano16 SomLigado = Verdadeiro;
    std::int32_t ContadorAuxiliar = 0;
    std::string ArquivoAjudaHtml; // the folder of the help pages

    std::array<std::string, 4> NomesSecao{};

    // Open screen and docked output.
    Booleano16 TelaCalculo = Falso;
    std::int16_t CanalAtual = 0; // 1 drawing, 2 table, 3 report
    Booleano16 TelaArmadura = Falso, TelaMemoria = Falso, TelaTabela = Falso;
    Booleano16 MostrandoTabela = Falso, MostrandoFolha = Falso;
    std::int16_t TipoTabela = 0; // 1 forces, 2 reinforcement, 3 bar list
    std::int16_t NumeroSecaoAtual = 0;

    // Set while the result panel switches sections or presses a tool itself.
    std::int16_t TrocandoSecao = 0;
    Booleano16 Sinalizador = Falso;

    DadosAtualizacao Atualizacao;
    Booleano16 AtualizacaoAceita = Falso;
};

} // namespace vendrix::shell
