#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised when a field of the converter's text that must hold a number does not.
class InvalidIntegerError : public std::runtime_error {
public:
    // fieldText is UTF-8; it is quoted in the message.
    explicit InvalidIntegerError(const std::string& fieldText);
};

// A field converts if, after leading blanks (character 32 only), it holds an
// optional '+' or '-', then either decimal digits or a "$", "x", "X", "0x" or
// "0X" prefix and hexadecimal digits, up to its end, and the value fits a
// signed 32-bit integer.
std::optional<int> TryStrToInt(std::string_view field);
