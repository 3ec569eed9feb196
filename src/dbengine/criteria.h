// Search criteria built from typed terms (column, operator, value). Values always travel as bound
// parameters; column names come from the program and are checked to be plain identifiers.
#pragma once

#include "dbengine/value.h"

#include <string>
#include <vector>

namespace vendrix::db {

class Criteria {
public:
    // No condition: every row.
    Criteria() = default;

    static Criteria Equal(const std::string& column, Value v);
    static Criteria NotEqual(const std::string& column, Value v);
    static Criteria Greater(const std::string& column, Value v);
    static Criteria GreaterOrEqual(const std::string& column, Value v);
    static Criteria Less(const std::string& column, Value v);
    static Criteria LessOrEqual(const std::string& column, Value v);
    static Criteria IsNull(const std::string& column);
    static Criteria IsNotNull(const std::string& column);
    // value BETWEEN columnA AND columnB, holding whichever of the two bounds is the larger.
    static Criteria ValueBetween(Value v, const std::string& columnA, const std::string& columnB);

    Criteria operator&&(const Criteria& o) const { return Join(o, "AND"); }
    Criteria operator||(const Criteria& o) const { return Join(o, "OR"); }

    bool Empty() const { return sql_.empty(); }
    const std::string& Sql() const { return sql_; }
    const std::vector<Value>& Params() const { return params_; }

private:
    static Criteria Compare(const std::string& column, const char* op, Value v);
    Criteria Join(const Criteria& o, const char* op) const;
    std::string sql_;
    std::vector<Value> params_;
};

// Ordering term of a recordset.
struct Order {
    std::string column;
    bool descending = false;
};

// Raises when `name` is not a plain identifier (letters, digits, underscore).
const std::string& CheckIdentifier(const std::string& name);

} // namespace vendrix::db
