// The first open of a database for writing refused by the disk, on a file that must then be checked
// whole: one leaf of it damaged, or a trigger another program stored in it.
#pragma once

#include <cerrno>

namespace vendrix::teste {

struct AberturaRecusada {
    const char* nome;
    int codigo;   // the error the disk gives the open
    bool gatilho; // the file holds a trigger; otherwise a leaf of Calculos is damaged
};

inline constexpr AberturaRecusada kAberturasRecusadas[] = {
    {"a damaged leaf, input/output error", EIO, false},
    {"a damaged leaf, disk full", ENOSPC, false},
    {"a trigger, input/output error", EIO, true},
};

} // namespace vendrix::teste
