/*
 * Checks the conversions between wide strings and UTF-8, the validity check, and the choice
 * between UTF-8 and a code page for converter text. Expected bytes are written out by hand, and a
 * sweep over the code points then covers what the samples leave out. Malformed input is expected
 * to give U+FFFD and never an error, with the text around it kept. Wide input is built so that the
 * tests hold with both 2-byte and 4-byte wchar_t.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_code_pages.h"
#include "text_encoding.h"

namespace {

// U+FFFD in UTF-8; the tests of the other direction expect the same character as a wide literal.
const std::string kReplacement = "\xEF\xBF\xBD";

// A wide string of code units as given, surrogates included.
std::wstring Units(std::initializer_list<unsigned> units) {
    std::wstring text;
    // Units go in one by one with no pairing, so malformed text can be built. Where wchar_t has 2
    // bytes the cast cuts larger values: 0x110000 would become 0.
    for (unsigned unit : units) text += static_cast<wchar_t>(unit);
    return text;
}

// One code point as the platform's wide string holds it.
void AppendCodePoint(char32_t code, std::wstring& text) {
    // Above U+FFFF a 2-byte wchar_t needs a surrogate pair. For U+1F3B5, 0xF3B5 is left after the
    // subtraction: the top ten bits, 0x3C, give D83C and the low ten, 0x3B5, give DFB5.
    if (sizeof(wchar_t) == 2 && code >= 0x10000) {
        text += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
        text += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
        text += static_cast<wchar_t>(code);
    }
}

// The last two rows hold the code points on either side of each change in UTF-8 length, where an
// off-by-one would show. The table holds plain pointers, which end at the first NUL, so U+0000 is
// left to the sweep below.
TEST(TextEncoding, WideAndUtf8RoundTrip) {
    const struct {
        const wchar_t* wide;
        const char* utf8;
    } cases[] = {
        {L"", ""},
        {LR"(C:\Music\a.wma)", R"(C:\Music\a.wma)"},
        {L"Beyoncé", "Beyonc\xC3\xA9"},
        {L"음악 노래", "\xEC\x9D\x8C\xEC\x95\x85 \xEB\x85\xB8\xEB\x9E\x98"},
        {L"🎵", "\xF0\x9F\x8E\xB5"},
        {LR"(C:\음악\🎵 Beyoncé.wma)",
         "C:\\\xEC\x9D\x8C\xEC\x95\x85\\\xF0\x9F\x8E\xB5 Beyonc\xC3\xA9.wma"},
        {L"\u007F\u0080\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {L"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << testing::PrintToString(c.wide);
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << testing::PrintToString(c.utf8);
    }
}

TEST(TextEncoding, EveryCodePointRoundTrips) {
    std::wstring all;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        // Surrogates have no UTF-8 form and would come back as U+FFFD. In UTF-16, DBFF followed by
        // DC00 would even merge into one character.
        if (code < 0xD800 || code > 0xDFFF) AppendCodePoint(code, all);
    }
    // The string starts with U+0000, so the conversion must go by length and not stop at a NUL.
    // The size expected below is 128 + 3840 + 184320 + 4194304 = 4382592 bytes; the 2048 taken off
    // are the skipped surrogates.
    const std::string utf8 = WideToUtf8(all);
    // 1, 2, 3 and 4 bytes for each code point below 0x80, 0x800, 0x10000 and
    // above.
    EXPECT_EQ(utf8.size(), 128u * 1 + 1920u * 2 + (63488u - 2048u) * 3 + 1048576u * 4);
    EXPECT_TRUE(IsValidUtf8(utf8));
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of over a million
    // characters.
    EXPECT_TRUE(Utf8ToWide(utf8) == all);
}

// Each unpaired half gives one replacement of its own: a high one before a letter, a high one with
// nothing after it, or two halves in the wrong order. The letter next to it must survive.
TEST(TextEncoding, LoneSurrogatesBecomeReplacements) {
    const struct {
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {Units({'a', 0xD800}), "a" + kReplacement},
        {Units({0xDC00, 'b'}), kReplacement + "b"},
        {Units({0xD800, 'x', 0xDBFF}), kReplacement + "x" + kReplacement},
        {Units({0xDC00, 0xD800}), kReplacement + kReplacement},
        // A pair of surrogates is one character only where wide strings are UTF-16.
        {Units({0xD83C, 0xDFB5}),
         sizeof(wchar_t) == 2 ? std::string("\xF0\x9F\x8E\xB5") : kReplacement + kReplacement},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << testing::PrintToString(c.wide);
    }
    // Values beyond U+10FFFF fit only in a 4-byte wchar_t, and each becomes a single replacement.
    if constexpr (sizeof(wchar_t) == 4) {
        EXPECT_EQ(WideToUtf8(Units({0x110000, 'z', 0xFFFFFFFF})),
                  kReplacement + "z" + kReplacement);
    }
}

TEST(TextEncoding, InvalidUtf8BecomesReplacementsAndKeepsWhatFollows) {
    const std::wstring r = L"\uFFFD";
    // In these cases every byte of a bad sequence gets its own U+FFFD: the cut E2 82 gives two, F0
    // 9F 8E three. Literals are split before a letter such as "a" or "b" because a hex escape
    // would otherwise take it in as another digit.
    const struct {
        const char* name;
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"byte FF",
         "a\xFF"
         "b",
         L"a" + r + L"b"},
        {"lone continuation",
         "\x80"
         "a",
         r + L"a"},
        // Cut sequences must not swallow the letter after them.
        {"cut two-byte sequence",
         "\xC3"
         "a",
         r + L"a"},
        {"cut three-byte sequence",
         "\xE2\x82"
         "a",
         r + r + L"a"},
        {"cut at the end", "a\xF0\x9F\x8E", L"a" + r + r + r},
        // Overlong forms never become the character they spell ("/", NUL).
        {"overlong slash", "\xC0\xAF", r + r},
        {"overlong NUL", "\xE0\x80\x80", r + r + r},
        {"encoded surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"CP949 text", "\xC0\xBD\xBE\xC7", r + r + r + r},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.name;
    }
}

TEST(TextEncoding, ValidUtf8) {
    // ED 9F BF and EE 80 80 are U+D7FF and U+E000, the neighbours of the surrogate range, and F4
    // 8F BF BF is the last code point.
    for (const char* valid : {"", "abc", "\xEC\x9D\x8C\xEC\x95\x85", "\xF0\x9F\x8E\xB5",
                              "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF", "\xEE\x80\x80"}) {
        EXPECT_TRUE(IsValidUtf8(valid)) << testing::PrintToString(valid);
    }
    // Many of these sit just past a limit: E0 9F BF and F0 8F BF BF are the largest overlong forms
    // of their length, ED A0 80 and ED BF BF the first and last surrogates, F4 90 80 80 is
    // U+110000. The others are stray, cut or impossible bytes.
    for (const char* invalid :
         {"\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF",
          "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFE", "\xC3", "\xE2\x82",
          "\xC3\x28", "\xE2\x28\xA1", "abc\xFF"}) {
        EXPECT_FALSE(IsValidUtf8(invalid)) << testing::PrintToString(invalid);
    }
}

TEST(TextEncoding, ConverterTextIsUtf8WhereValidElseTheCodePage) {
    const TestCodePage& korean = TestCodePage::Korean();
    const TestCodePage& western = TestCodePage::Western();
    // Valid UTF-8 wins even though a code page is at hand. The expected values are narrow
    // literals, so this source must be compiled with UTF-8 as its execution character set.
    EXPECT_EQ(DecodeConverterText("C:\\\xEC\x9D\x8C\xEC\x95\x85.wma", korean), "C:\\음악.wma");
    EXPECT_EQ(DecodeConverterText(korean.FromUtf8("C:\\음악.wma"), korean), "C:\\음악.wma");
    // E9 opens a three-byte sequence in UTF-8, but the text ends there, so the code page decides
    // and reads it as é.
    EXPECT_EQ(DecodeConverterText("Beyonc\xE9", western), "Beyoncé");
    EXPECT_EQ(DecodeConverterText("plain ASCII", korean), "plain ASCII");
}

}  // namespace
