/*
 * Builds the version text from the major, minor and revision constants, and orders dotted version
 * strings. Each string is split into digit runs without leading zeros, and the runs are compared
 * pairwise, shorter first, so numbers of any length never overflow.
 */
#include "shell/versao.h"

#include "base/contexto.h"

#include <vector>

namespace vendrix::shell {

namespace {

// The numbers of a version, each as digits without leading zeros; empty when malformed.
std::optional<std::vector<std::string>> Partes(const std::string& texto) {
    std::vector<std::string> partes;
    std::string atual;
    bool digito = false;
    for (char c : texto) {
        if (c >= '0' && c <= '9') {
            atual += c;
            digito = true;
        } else if (c == '.' && digito) {
            partes.push_back(atual);
            atual.clear();
            digito = false;
        } else {
            return std::nullopt;
        }
    }
    // Rejects an empty text and a trailing dot such as "2.". A leading dot or ".." already fails
    // in the loop, because digito is false there.
    if (!digito) return std::nullopt;
    partes.push_back(atual);
    for (auto& p : partes) {
        auto primeiro = p.find_first_not_of('0');
        // "007" becomes "7" and "000" becomes "0", so equal numbers give equal strings.
        p = primeiro == std::string::npos ? "0" : p.substr(primeiro);
    }
    return partes;
}

// Digit strings without leading zeros compare by length first, so no number can overflow.
int ComparaNumeros(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

std::string VersaoPrograma() {
    return std::to_string(VersaoMaior) + "." + std::to_string(VersaoMenor) + "." + std::to_string(VersaoRevisao);
}

std::string TextoVersao() { return "Versão " + VersaoPrograma(); }

std::optional<int> ComparaVersoes(const std::string& a, const std::string& b) {
    auto pa = Partes(a);
    auto pb = Partes(b);
    if (!pa || !pb) return std::nullopt;
    const std::size_t n = std::max(pa->size(), pb->size());
    for (std::size_t i = 0; i < n; ++i) {
        // A missing number counts as "0", so "2.1" against "2.1.0" compares "0" with "0" and
        // yields 0.
        const std::string& x = i < pa->size() ? (*pa)[i] : std::string("0");
        const std::string& y = i < pb->size() ? (*pb)[i] : std::string("0");
        if (int c = ComparaNumeros(x, y); c != 0) return c;
    }
    return 0;
}

bool VersaoMaisNova(const std::string& nova, const std::string& atual) {
    auto c = ComparaVersoes(nova, atual);
    // A malformed text gives nullopt, which counts as not newer.
    return c && *c > 0;
}

} // namespace vendrix::shell
