// A value of the scenario file together with where it stands ("steps[3].walk.speed"), and
// typed reads of it that refuse a wrong value with a ScenarioError naming that place.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace shell {

// Scenario JSON keeps the file's order of keys: settings are written in it, and the trace's
// `what` shows a condition as the file wrote it.
using Json = nlohmann::ordered_json;

// Why a scenario cannot be used: the place in the file and what is wrong there.
class ScenarioError : public std::runtime_error {
public:
    ScenarioError(std::string where, const std::string& what)
        : std::runtime_error(where.empty() ? what : where + ": " + what), Where(std::move(where)) {}
    std::string Where;
};

class Field {
public:
    Field(const Json& value, std::string where) : value(value), where(std::move(where)) {}

    const shell::Json& Json() const { return value; }
    const std::string& Where() const { return where; }
    [[noreturn]] void Refuse(const std::string& what) const;

    bool IsObject() const { return value.is_object(); }
    // The member of an object (the caller checked it is one and has the key).
    Field operator[](std::string_view key) const;
    // An element of an array.
    Field operator[](size_t index) const;
    bool Has(std::string_view key) const { return value.is_object() && value.contains(key); }

    // Refuses anything but an object whose keys are all among the allowed ones.
    void ExpectObject(std::initializer_list<std::string_view> allowed) const;
    std::string Text() const;
    // A text that is not empty.
    std::string Name() const;
    bool Bool() const;
    double Number() const;
    // A number of at least minimum (above it when exclusive).
    double NumberFrom(double minimum, bool exclusive = false) const;
    // A number in [minimum, maximum].
    double NumberIn(double minimum, double maximum) const;
    long long Integer() const;
    // An array of exactly that many elements.
    void ExpectArray(size_t count, std::string_view shape) const;

private:
    const shell::Json& value;
    std::string where;
};

}  // namespace shell
