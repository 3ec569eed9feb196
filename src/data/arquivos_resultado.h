// Whether the data folder holds any result file of a calculation (a "*.dad" file).
#pragma once

#include <string>

namespace vendrix {

bool ExistemArquivosResultado(const std::string& pastaDados);

} // namespace vendrix
