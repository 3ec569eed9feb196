// Line-type files (the plain-text ".lin" format): "*NAME,description" followed by
// "A,dash,gap,..." lines. Complex elements in brackets are skipped; their dashes are kept.
#pragma once

#include "cadengine/styles.h"

#include <optional>
#include <string>
#include <vector>

namespace vendrix::cadengine {

// Every line type of the file's text, in file order.
std::vector<LineType> ParseLinText(const std::string& text);
// The line type of that name (any letter case) in the file at `path`; none when the file cannot
// be read or lacks the name.
std::optional<LineType> LoadLineType(const std::string& path, const std::string& name);

} // namespace vendrix::cadengine
