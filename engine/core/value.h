#pragma once
// A scalar value as scenario scripts and UI bindings see a field, a global or a method argument.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using Value = std::variant<std::monostate, int, float, bool, std::string>;

std::string valueToString(const Value& v);

// Reads script text as a value: true/false, an integer, a real number, else the text itself.
Value parseValue(std::string_view text);

// Conversions used when a value is assigned to a field of another scalar type; nullopt when the
// value cannot stand for that type (a text that is not a number, say).
std::optional<int> valueAsInt(const Value& v);
std::optional<float> valueAsFloat(const Value& v);
std::optional<bool> valueAsBool(const Value& v);
std::optional<std::string> valueAsString(const Value& v);

// Equality as an expectation means it: numbers compare as numbers (3 equals 3.0, floats within
// a relative 1e-5), texts exactly.
bool valuesEqual(const Value& expected, const Value& actual);

}  // namespace engine
