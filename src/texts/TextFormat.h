#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// One extra argument of a text lookup.
using TextArg = std::variant<long long, double, std::string>;

template <class T>
TextArg toTextArg(const T& value)
{
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<long long>(value);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(value);
    else if constexpr (std::is_pointer_v<T>)
        return value != nullptr ? std::string(value) : std::string();
    else
        return std::string(std::string_view(value));
}

// printf-style formatting that only ever reads the arguments it was given.
// With no arguments the text comes back exactly as it is (a stray "%" in a
// key from a save file must not be interpreted). A directive with no argument
// left, or one that is malformed, stays in the result as written. An argument
// whose type does not fit its directive is shown in its plain form. Numbers
// never depend on the process locale.
std::string formatText(std::string_view format, std::span<const TextArg> args);
