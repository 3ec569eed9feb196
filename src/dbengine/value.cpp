/*
 * Converts a stored value to the type asked for; integers and text that must become another type
 * go through AsDouble, so text that does not read as a number, like Null, gives 0.
 */
#include "dbengine/value.h"

#include "base/numeros.h"

namespace vendrix::db {

double Value::AsDouble() const {
    if (auto p = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*p);
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<std::string>(&v_)) {
        double d = 0;
        return TextoParaNumero(*p, d) ? d : 0.0;
    }
    return 0.0;
}

std::int64_t Value::AsInteger() const {
    if (auto p = std::get_if<std::int64_t>(&v_)) return *p;
    // Text and doubles both go through AsDouble and then half-to-even rounding: 2.5 gives 2, 3.5
    // gives 4, and "abc" gives 0.
    return static_cast<std::int64_t>(ArredondaPar(AsDouble()));
}

std::string Value::AsText() const {
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v_)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v_)) return TextoNumero(*p);
    return {};
}

bool Value::AsBool() const {
    // Only empty text and exactly "0" are false; "0.0" or "no" read as true.
    if (auto p = std::get_if<std::string>(&v_)) return !p->empty() && *p != "0";
    return AsDouble() != 0.0;
}

} // namespace vendrix::db
