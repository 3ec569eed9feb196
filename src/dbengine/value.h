// A field value as it travels between the program and the database: Null, whole number, Double or text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace vendrix::db {

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(bool v) : v_(static_cast<std::int64_t>(v ? -1 : 0)) {}
    Value(double v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool IsDouble() const { return std::holds_alternative<double>(v_); }
    bool IsText() const { return std::holds_alternative<std::string>(v_); }

    // Conversions; Null reads as 0, "" or false.
    double AsDouble() const;
    std::int64_t AsInteger() const; // numbers are rounded half to even
    std::string AsText() const;     // numbers in the program's plain number text
    bool AsBool() const;            // any non-zero number is true

    bool operator==(const Value& o) const { return v_ == o.v_; }

    using Storage = std::variant<std::monostate, std::int64_t, double, std::string>;
    const Storage& Raw() const { return v_; }

private:
    Storage v_;
};

} // namespace vendrix::db
