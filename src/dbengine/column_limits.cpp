#include "dbengine/column_limits.h"

#include "base/erro.h"

#include <cmath>
#include <cstdlib>

namespace vendrix::db {

ColumnLimit LimitOfType(const std::string& type, bool counter) {
    ColumnLimit l;
    if (counter) return l;
    std::string t;
    for (char c : type)
        if (c != ' ') t += c;
    if (t.rfind("TEXT(", 0) == 0) {
        const long long n = std::atoll(t.c_str() + 5);
        if (n > 0) l = {ColumnLimit::Kind::Text, n};
    } else if (t == "INTEGER") {
        l.kind = ColumnLimit::Kind::Int16;
    } else if (t == "LONG") {
        l.kind = ColumnLimit::Kind::Int32;
    }
    return l;
}

namespace {
long long Characters(const std::string& utf8) {
    long long n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

[[noreturn]] void Refuse(int numero, const std::string& column) {
    throw ErroExecucao(numero, DescricaoErro(numero) + " (" + column + ")");
}
} // namespace

void CheckColumnLimit(const ColumnLimit& limit, const Value& v, const std::string& column) {
    if (v.IsNull()) return;
    switch (limit.kind) {
    case ColumnLimit::Kind::None: return;
    case ColumnLimit::Kind::Text:
        if (Characters(v.AsText()) > limit.length) Refuse(NumeroErro::CampoPequenoDemais, column);
        return;
    case ColumnLimit::Kind::Int16:
    case ColumnLimit::Kind::Int32: {
        if (v.IsText()) return; // not a number: stored as text, as before
        const double x = v.AsDouble();
        const double low = limit.kind == ColumnLimit::Kind::Int16 ? -32768.0 : -2147483648.0;
        const double high = limit.kind == ColumnLimit::Kind::Int16 ? 32767.0 : 2147483647.0;
        // A fraction is rounded to the nearest whole number, an exact half to the even one.
        if (!std::isfinite(x) || std::nearbyint(x) < low || std::nearbyint(x) > high)
            Refuse(NumeroErro::EstouroCampoNumerico, column);
        return;
    }
    }
}

} // namespace vendrix::db
