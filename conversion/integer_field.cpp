/*
 * Reads a field in one pass from left to right, blanks, sign, prefix, then digits, with a single
 * index that moves past each part; the first character that does not fit ends it without a value.
 */
#include "integer_field.h"

#include <cstdint>

InvalidIntegerError::InvalidIntegerError(const std::string& fieldText)
    : std::runtime_error("'" + fieldText + "' is not a valid integer value") {}

namespace {

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    // In base 10 an 'a' gives 10, which is not below the base, so it is refused like any other
    // non-digit.
    return value < base ? value : -1;
}

}  // namespace

std::optional<int> TryStrToInt(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;

    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }

    int base = 10;
    if (i < field.size() && (field[i] == '$' || field[i] == 'x' || field[i] == 'X')) {
        base = 16;
        i += 1;
    } else if (i + 1 < field.size() && field[i] == '0' &&
               (field[i + 1] == 'x' || field[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing is left for digits: an empty or blank field, a lone "-" or a bare "0x".
    if (i == field.size()) return std::nullopt;

    // The magnitude may reach 2^31 only when negative.
    const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint64_t magnitude = 0;
    for (; i < field.size(); ++i) {
        const int digit = DigitValue(field[i], base);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Checked after each digit, so the magnitude stays within 2^31 before the next
        // multiplication and cannot wrap, however long the field.
        if (magnitude > limit) return std::nullopt;
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<int>(value);
}
