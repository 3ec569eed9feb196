// The archive of a precast factory, for measuring how the program scales with it: a program folder
// whose database holds many form-works (the five models of the engine fixture over and over, each
// with its sections and segments) and many stored calculations by clients whose names differ in case
// and accents. One calculation of a shed with tie rod is the one the measurements run.
#pragma once

#include "support/fixture_programa.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vendrix::bench {

struct ArquivoFabrica {
    std::unique_ptr<teste::ProgramaFixture> programa; // the folder goes with it; its database is closed
    std::filesystem::path pasta;
    std::int32_t CalculoRodado = 0;
};

// `calculos` stored calculations (at least 6) and `formas` form-works (at least 5).
ArquivoFabrica CriaArquivoFabrica(const std::string& nome, int calculos, int formas);

} // namespace vendrix::bench
