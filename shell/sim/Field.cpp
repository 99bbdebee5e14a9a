/*
 * Walks down a JSON document while keeping the path taken, so that a wrong value is refused
 * together with its place. Indexing yields a new Field that refers to the child value and carries
 * the parent's path with a key or an index added. Typed reads check the JSON type before
 * converting and throw through Refuse. A Field holds the value by reference, so the document must
 * outlive it.
 */
#include "shell/sim/Field.h"

#include <cmath>

namespace shell {

namespace {
// The root's path is empty, so its members get no leading dot: "" and "steps" give "steps", while
// "steps[3]" and "walk" give "steps[3].walk".
std::string Join(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}
}  // namespace

void Field::Refuse(const std::string& what) const { throw ScenarioError(where, what); }

Field Field::operator[](std::string_view key) const {
    return Field(value.at(std::string(key)), Join(where, key));
}

Field Field::operator[](size_t index) const {
    return Field(value.at(index), where + "[" + std::to_string(index) + "]");
}

void Field::ExpectObject(std::initializer_list<std::string_view> allowed) const {
    if (!value.is_object()) Refuse("expected an object");
    for (auto& [key, member] : value.items()) {
        bool known = false;
        for (std::string_view name : allowed) known = known || key == name;
        if (known) continue;
        std::string list;
        for (std::string_view name : allowed)
            list += (list.empty() ? "" : ", ") + std::string(name);
        // Thrown directly and not through Refuse, because the place to name is the unknown member,
        // not this object.
        throw ScenarioError(
            Join(where, key),
            "unknown key" + (list.empty() ? std::string() : " (known: " + list + ")"));
    }
}

std::string Field::Text() const {
    if (!value.is_string()) Refuse("expected a text");
    return value.get<std::string>();
}

std::string Field::Name() const {
    std::string text = Text();
    if (text.empty()) Refuse("expected a name, not an empty text");
    return text;
}

bool Field::Bool() const {
    if (!value.is_boolean()) Refuse("expected true or false");
    return value.get<bool>();
}

double Field::Number() const {
    if (!value.is_number()) Refuse("expected a number");
    double number = value.get<double>();
    // The range checks built on this rely on it: a NaN compares false with both bounds and would
    // pass NumberIn.
    if (!std::isfinite(number)) Refuse("expected a finite number");
    return number;
}

double Field::NumberFrom(double minimum, bool exclusive) const {
    double number = Number();
    if (exclusive ? number <= minimum : number < minimum) {
        char bound[32];
        std::snprintf(bound, sizeof bound, "%g", minimum);
        Refuse(std::string("expected a number ") + (exclusive ? "above " : "of at least ") + bound);
    }
    return number;
}

double Field::NumberIn(double minimum, double maximum) const {
    double number = Number();
    if (number < minimum || number > maximum) {
        char range[64];
        std::snprintf(range, sizeof range, "expected a number from %g to %g", minimum, maximum);
        Refuse(range);
    }
    return number;
}

long long Field::Integer() const {
    if (!value.is_number_integer()) Refuse("expected a whole number");
    // The limit is 2^53. It is tested on the unsigned value, before the conversion to a signed
    // type could turn a huge one negative.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > 9007199254740992ULL)
        Refuse("number too large");
    return value.get<long long>();
}

void Field::ExpectArray(size_t count, std::string_view shape) const {
    if (!value.is_array() || value.size() != count) Refuse("expected " + std::string(shape));
}

}  // namespace shell
