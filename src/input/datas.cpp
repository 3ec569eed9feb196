// Reading and writing the date of a calculation.
#include "input/datas.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace vendrix {

namespace {

// Gregorian rule: for example, 2000 is a leap year and 1900 is not.
bool Bissexto(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }

// Years are held to 100..9999, so the four-digit year written by the formatters never overflows
// its width. For example, 29-02-2023 finds a limit of 28 and is refused, while 29-02-2024 passes.
bool DataReal(const Data& d) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.Ano < 100 || d.Ano > 9999 || d.Mes < 1 || d.Mes > 12 || d.Dia < 1) return false;
    int max = dias[d.Mes - 1] + (d.Mes == 2 && Bissexto(d.Ano) ? 1 : 0);
    return d.Dia <= max;
}

// Up to three groups of digits separated by one of '-', '/', '.'; the rest of the text (a time
// after the date) must be separated by a blank or 'T'.
bool Grupos(std::string_view t, std::vector<std::string_view>& g) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    std::size_t fim = t.size();
    while (fim > i && t[fim - 1] == ' ') --fim;
    t = t.substr(i, fim - i);
    // The text is cut at the first blank or 'T' after trimming, so "2024-03-05T10:00" keeps
    // "2024-03-05".
    std::size_t corte = t.find_first_of(" T");
    if (corte != std::string_view::npos) t = t.substr(0, corte);
    char sep = 0;
    std::size_t ini = 0;
    for (std::size_t k = 0; k <= t.size(); ++k) {
        if (k == t.size() || t[k] == '-' || t[k] == '/' || t[k] == '.') {
            if (k < t.size()) {
                // Every separator must match the first one, so "05/03-2024" is refused.
                if (sep && t[k] != sep) return false;
                sep = t[k];
            }
            // An empty group or one of more than four digits refuses the text, for example
            // "05--2024".
            if (k == ini || k - ini > 4) return false;
            g.push_back(t.substr(ini, k - ini));
            ini = k + 1;
        } else if (t[k] < '0' || t[k] > '9') {
            return false;
        }
    }
    return g.size() == 3;
}

int Numero(std::string_view s) {
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

} // namespace

bool LeData(std::string_view texto, Data& data) {
    std::vector<std::string_view> g;
    if (!Grupos(texto, g)) return false;
    Data d;
    // A four-digit first group means the year comes first. Otherwise the day comes first, and the
    // year must have two or four digits. For example, "05.03.24" becomes 2024 and "05.03.95"
    // becomes 1995.
    if (g[0].size() == 4) {
        d = {Numero(g[2]), Numero(g[1]), Numero(g[0])};
    } else {
        if (g[0].size() > 2 || g[1].size() > 2 || g[2].size() == 1 || g[2].size() == 3) return false;
        d = {Numero(g[0]), Numero(g[1]), Numero(g[2])};
        if (g[2].size() == 2) d.Ano += d.Ano < 30 ? 2000 : 1900;
    }
    if (!DataReal(d)) return false;
    data = d;
    return true;
}

bool EhData(std::string_view texto) {
    Data d;
    return LeData(texto, d);
}

std::string FormataDataDMA(const Data& d) {
    char s[16];
    // The remainders keep each field within its width, so the text always fits in `s`.
    std::snprintf(s, sizeof s, "%02d-%02d-%04d", d.Dia % 100, d.Mes % 100, d.Ano % 10000);
    return s;
}

std::string FormataDataDMA(std::string_view texto) {
    Data d;
    return LeData(texto, d) ? FormataDataDMA(d) : std::string(texto);
}

std::string DataParaBanco(std::string_view texto) {
    Data d;
    if (!LeData(texto, d)) return {};
    char s[16];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", d.Ano % 10000, d.Mes % 100, d.Dia % 100);
    return s;
}

std::string DataDeHoje() {
    std::time_t agora = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX reentrant form; it fills `local` without using shared static
    // storage.
    localtime_r(&agora, &local);
    return FormataDataDMA(Data{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900});
}

} // namespace vendrix
