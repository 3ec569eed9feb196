// The running version as text, and the comparison of dotted version numbers.
#pragma once

#include <optional>
#include <string>

namespace vendrix::shell {

// "1.0.0": major, minor and revision joined with ".".
std::string VersaoPrograma();
// "Versão 1.0.0", the caption of the version labels.
std::string TextoVersao();

// Compares two versions number by number ("2.10.0" is newer than "2.9.0"; a missing number counts as 0).
// Empty when either text is not a run of numbers separated by single dots.
std::optional<int> ComparaVersoes(const std::string& a, const std::string& b);
// Whether `nova` names a later version than `atual`; a malformed version is never later.
bool VersaoMaisNova(const std::string& nova, const std::string& atual);

} // namespace vendrix::shell
