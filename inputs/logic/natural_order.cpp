#include "natural_order.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// c + 1 when c is the upper-case letter of a pair whose upper case has the
// even (evenUpper) or the odd code point.
char32_t PairedLower(char32_t c, bool evenUpper) { return ((c % 2 == 0) == evenUpper) ? c + 1 : c; }

char32_t LatinExtendedALower(char32_t c) {
    if (c == 0x130) return U'i';  // capital I with dot above
    if (c == 0x178) return 0xFF;  // capital Y with diaeresis
    if (c <= 0x137) return c == 0x131 ? c : PairedLower(c, true);
    if (c >= 0x139 && c <= 0x148) return PairedLower(c, false);
    if (c >= 0x14A && c <= 0x177) return PairedLower(c, true);
    if (c >= 0x179 && c <= 0x17E) return PairedLower(c, false);
    return c;
}

char32_t GreekLower(char32_t c) {
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    if (c == 0x3C2) return 0x3C3;  // final sigma is a sigma
    if (c >= 0x3D8 && c <= 0x3EF) return PairedLower(c, true);
    return c;
}

char32_t CyrillicLower(char32_t c) {
    if (c <= 0x40F) return c + 0x50;
    if (c <= 0x42F) return c + 0x20;
    if (c >= 0x460 && c <= 0x481) return PairedLower(c, true);
    if (c >= 0x48A && c <= 0x4BF) return PairedLower(c, true);
    if (c == 0x4C0) return 0x4CF;
    if (c >= 0x4C1 && c <= 0x4CE) return PairedLower(c, false);
    if (c >= 0x4D0 && c <= 0x52F) return PairedLower(c, true);
    return c;
}

// The lower case of a letter of the scripts the order folds; any other
// character as it is. No character but a digit folds to a digit.
char32_t LowerCase(char32_t c) {
    if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) return LatinExtendedALower(c);
    if (c >= 0x370 && c <= 0x3FF) return GreekLower(c);
    if (c >= 0x400 && c <= 0x52F) return CyrillicLower(c);
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;  // fullwidth A to Z
    return c;
}

// Where a character sorts. A 16-bit wchar_t is a UTF-16 code unit already; a
// 32-bit one is a code point, which is moved to where its code units would
// sort: the characters beyond U+FFFF between U+D7FF and U+E000.
std::uint32_t Rank(wchar_t unit) {
    const std::uint32_t c = LowerCase(static_cast<std::uint32_t>(unit));
    if constexpr (sizeof(wchar_t) > 2) {
        if (c >= 0x10000) return 0xD800 + (c - 0x10000);
        if (c >= 0xD800) return c + 0x100000;
    }
    return c;
}

// A run of digits from `at`, which it passes: its significant digits (none
// for zero) and how many leading zeros came before them.
struct DigitRun {
    std::wstring_view significant;
    size_t leadingZeros = 0;
};

DigitRun ReadDigitRun(std::wstring_view text, size_t& at) {
    DigitRun run;
    while (at < text.size() && text[at] == L'0') {
        ++run.leadingZeros;
        ++at;
    }
    const size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    run.significant = text.substr(start, at - start);
    return run;
}

int Sign(bool less) { return less ? -1 : 1; }

}  // namespace

int NaturalCompare(std::wstring_view a, std::wstring_view b) {
    // The first run of equal value that differs in leading zeros decides
    // only between names that are otherwise equal.
    int byLeadingZeros = 0;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const DigitRun x = ReadDigitRun(a, i);
            const DigitRun y = ReadDigitRun(b, j);
            // Without leading zeros, the longer number is the greater one,
            // and numbers of one length compare as their digits do.
            if (x.significant.size() != y.significant.size())
                return Sign(x.significant.size() < y.significant.size());
            if (const int digits = x.significant.compare(y.significant); digits != 0)
                return Sign(digits < 0);
            if (byLeadingZeros == 0 && x.leadingZeros != y.leadingZeros)
                byLeadingZeros = Sign(x.leadingZeros < y.leadingZeros);
            continue;
        }
        // A digit against another character: every other character ranks
        // below '0' or above '9', so the number's first digit stands for it.
        const std::uint32_t x = Rank(a[i]);
        const std::uint32_t y = Rank(b[j]);
        if (x != y) return Sign(x < y);
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return byLeadingZeros;
}

bool NaturalLess(std::wstring_view a, std::wstring_view b) { return NaturalCompare(a, b) < 0; }

std::vector<std::wstring> InNaturalOrder(std::vector<std::wstring> names) {
    std::stable_sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return NaturalLess(a, b);
    });
    return names;
}
