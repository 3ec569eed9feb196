#include "dbengine/criteria.h"

#include "base/erro.h"

namespace vendrix::db {

const std::string& CheckIdentifier(const std::string& name) {
    bool ok = !name.empty();
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) ok = false;
    if (!ok) throw ErroExecucao(NumeroErro::CampoInexistente, "Nome de coluna inválido: " + name);
    return name;
}

Criteria Criteria::Compare(const std::string& column, const char* op, Value v) {
    Criteria c;
    c.sql_ = "[" + CheckIdentifier(column) + "] " + op + " ?";
    c.params_.push_back(std::move(v));
    return c;
}

Criteria Criteria::Equal(const std::string& col, Value v) { return Compare(col, "=", std::move(v)); }
Criteria Criteria::NotEqual(const std::string& col, Value v) { return Compare(col, "<>", std::move(v)); }
Criteria Criteria::Greater(const std::string& col, Value v) { return Compare(col, ">", std::move(v)); }
Criteria Criteria::GreaterOrEqual(const std::string& col, Value v) { return Compare(col, ">=", std::move(v)); }
Criteria Criteria::Less(const std::string& col, Value v) { return Compare(col, "<", std::move(v)); }
Criteria Criteria::LessOrEqual(const std::string& col, Value v) { return Compare(col, "<=", std::move(v)); }

Criteria Criteria::IsNull(const std::string& col) {
    Criteria c;
    c.sql_ = "[" + CheckIdentifier(col) + "] IS NULL";
    return c;
}

Criteria Criteria::IsNotNull(const std::string& col) {
    Criteria c;
    c.sql_ = "[" + CheckIdentifier(col) + "] IS NOT NULL";
    return c;
}

Criteria Criteria::ValueBetween(Value v, const std::string& a, const std::string& b) {
    Criteria c;
    const std::string ca = "[" + CheckIdentifier(a) + "]", cb = "[" + CheckIdentifier(b) + "]";
    c.sql_ = "(? BETWEEN MIN(" + ca + ", " + cb + ") AND MAX(" + ca + ", " + cb + "))";
    c.params_.push_back(std::move(v));
    return c;
}

Criteria Criteria::Join(const Criteria& o, const char* op) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    Criteria c;
    c.sql_ = "(" + sql_ + ") " + op + " (" + o.sql_ + ")";
    c.params_ = params_;
    c.params_.insert(c.params_.end(), o.params_.begin(), o.params_.end());
    return c;
}

} // namespace vendrix::db
