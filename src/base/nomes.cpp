#include "base/nomes.h"

#include <algorithm>

namespace vendrix {

std::string MaiusculasAscii(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), MaiusculaAscii);
    return r;
}

std::string MinusculasAscii(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), MinusculaAscii);
    return r;
}

bool MesmoNome(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return MinusculaAscii(x) == MinusculaAscii(y); });
}

} // namespace vendrix
