// A list said in words, as the program's messages list what they name.
#pragma once

#include <string>
#include <vector>

namespace vendrix {

// "a", "a e b", "a, b e c"; empty for no item.
inline std::string ListaPorExtenso(const std::vector<std::string>& itens) {
    std::string t;
    for (std::size_t i = 0; i < itens.size(); ++i)
        t += (i == 0 ? "" : i + 1 == itens.size() ? " e " : ", ") + itens[i];
    return t;
}

} // namespace vendrix
