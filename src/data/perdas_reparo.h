// What a repair did not bring back, in the user's words. The repair's report tells, per table, the
// codes its own index held that found no row and the rows another version of which stayed in the
// original; the program knows more of its own data, read from the rebuilt database: the sections and
// segments each form-work's model lays, Padrao's one row, the gauges the stored calculations use.
// Read together, a table is named only when something of it is missing or stayed in the original.
#pragma once

#include "dbengine/database.h"

#include <string>
#include <vector>

namespace vendrix {

// Padrao's row lost: the defaults a new calculation starts from are the blank database's now.
inline constexpr const char* TextoPadraoPerdido =
    "os valores padrão de um novo cálculo se perderam: agora são os de um banco de dados em branco";

// One sentence per loss, in the order of the tables the report names ("faltam os cálculos 129 a 144:
// ...", "a fôrma de viga "Viga V2" ficou sem as seções 3 e 4"); none for a table whose data the
// evidence finds whole. `refeito` is the rebuilt database; null where it cannot be read, which leaves
// the report alone to tell. A long list stops after a few items, the rest counted and left to the
// kept original.
std::vector<std::string> PerdasDoReparo(const db::Database::RepairReport& r, db::Database* refeito);

// The same, the rebuilt database read at `arquivo`; the report alone where another program keeps it
// from being read. A disk that refuses the reading raises its error.
std::vector<std::string> PerdasDoArquivo(const db::Database::RepairReport& r, const std::string& arquivo);

// The losses as the repair's box lists them, a line each, and what to do; empty for none.
std::string TextoPerdas(const std::vector<std::string>& perdas);

} // namespace vendrix
