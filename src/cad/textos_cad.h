// The texts of the CAD engine's own interface (its menus, dialogs, prompts and messages), handed to
// the engine once at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vendrix {

struct TextoCad {
    std::int32_t Id;
    std::string Texto; // UTF-8, exactly as the engine shows it (placeholders filled by the engine)
};

// The whole table, in identifier order: the program's Portuguese texts and the engine's English ones.
const std::vector<TextoCad>& TextosCad();

// One CadSetString per row of the table.
void DefinirTextosCad();

} // namespace vendrix
