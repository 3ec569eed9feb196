// The "O que é isto?" texts of the calculation screen's boxes: what the box holds, its unit and the
// values its check accepts.
#pragma once

#include <string>

namespace vendrix {

std::string TextoOQueE(int indice);

} // namespace vendrix
