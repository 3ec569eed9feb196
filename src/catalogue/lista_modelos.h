// The model pictures offered when a form-work is inserted: the regular files of the model folder
// whose names match "p*.vec" (columns) or "v*.vec" (beams), ignoring case, sorted by name ignoring case.
#pragma once

#include <string>
#include <vector>

namespace vendrix {

// File names without folder; empty when the folder is missing or unreadable.
std::vector<std::string> ListaModelos(const std::string& pasta, int tipoPeca);

} // namespace vendrix
