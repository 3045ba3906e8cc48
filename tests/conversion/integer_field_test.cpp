/*
 * Runs TryStrToInt over a table of fields and checks the text InvalidIntegerError builds. The
 * accepted rows allow leading spaces, then one sign, then decimal digits or hex digits behind $, x
 * or 0x; a character left over after the digits refuses the whole field.
 */
#include <gtest/gtest.h>

#include "integer_field.h"

namespace {

struct IntegerCase {
    const char* field;
    std::optional<int> value;
};

TEST(IntegerField, AcceptsOnlyWhatTheRuleAllows) {
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int
    // before the minus applies. Hex keeps the signed range too: "$80000000" is refused, not
    // wrapped to a negative, while "-$80000000" just fits.
    const IntegerCase cases[] = {
        {"12", 12},
        {"007", 7},
        {"  12", 12},
        {"+12", 12},
        {"-12", -12},
        {"  -0", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0XfF", 255},
        {"-$10", -16},
        {"+0x10", 16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"-$80000000", -2147483647 - 1},
        {"0000000000000000000012", 12},
        // Failures.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {" - 1", std::nullopt},
        {"12 ", std::nullopt},
        {"\t12", std::nullopt},
        {"1x2", std::nullopt},
        {"12a", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$G", std::nullopt},
        {"--1", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$80000000", std::nullopt},
        {"$FFFFFFFF", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"N/A", std::nullopt},
        {"00:01", std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(TryStrToInt(c.field), c.value) << "'" << c.field << "'";
    }
}

TEST(IntegerField, ErrorQuotesTheField) {
    EXPECT_STREQ(InvalidIntegerError("1x2").what(), "'1x2' is not a valid integer value");
    EXPECT_STREQ(InvalidIntegerError("").what(), "'' is not a valid integer value");
}

}  // namespace
