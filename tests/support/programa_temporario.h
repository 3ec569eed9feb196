// A program over a folder of its own under the temporary directory: Dados/Dezavaza.mdb made blank
// and opened as the program opens it, with its six recordsets, and scripted dialogs. The folder goes
// with the object.
#pragma once

#include "base/dialogos.h"
#include "data/programa.h"

#include <filesystem>
#include <string>

namespace vendrix::teste {

class ProgramaTemporario {
public:
    // `nome` only helps to tell the folders apart; every object gets a folder of its own.
    explicit ProgramaTemporario(const std::string& nome);
    ~ProgramaTemporario();
    ProgramaTemporario(const ProgramaTemporario&) = delete;
    ProgramaTemporario& operator=(const ProgramaTemporario&) = delete;

    // Reopens the six recordsets, so rows stored by plain statements are seen.
    void ReabreTabelas();

    std::filesystem::path pasta;
    std::string arquivo; // the database file
    DialogosRoteirizados dialogos;
    Programa ctx;
};

} // namespace vendrix::teste
