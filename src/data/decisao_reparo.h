// What the window's start-up makes of a database file it finds damaged or foreign, asked of the
// repair itself: the same repair, run on a private copy of the file and its log, so that whoever
// says what the window will do says what it does, and nothing of the file's folder changes.
#pragma once

#include "dbengine/database.h"

#include <optional>
#include <string>

namespace vendrix {

// The table a repair of the program's database leaves its report in (RepairSchema::reportTable).
inline constexpr const char* TabelaRelatorioReparo = "RelatorioReparo";

// The repair of the program's database: its tables and indexes, as the program makes them.
db::Database::RepairSchema EsquemaDoReparo();

struct DecisaoReparo {
    // The repair would rebuild the file (with `relatorio` saying what it left in the original)...
    bool refeito = false;
    db::Database::RepairReport relatorio;
    // ...or refuses it, naming the table whose rows it cannot read whole. Neither: the repair
    // finds nothing to rebuild from, and the start-up says the file is damaged.
    std::optional<db::Database::RepairRefused> recusa;
};

// The decision for the file at `arquivo`. A read the disk refuses is the disk's error.
DecisaoReparo DecideReparo(const std::string& arquivo);

} // namespace vendrix
