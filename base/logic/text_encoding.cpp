/*
 * Converts between UTF-8 and wide text one code point at a time, with a code page for text that is
 * not UTF-8. Utf8SequenceLength is the one judge of validity, so the check and the decoder agree.
 * AppendUtf8 and AppendWide encode whatever they get, so their callers first replace surrogates
 * and values beyond U+10FFFF.
 */
#include "text_encoding.h"

#include <cstdint>
#include <type_traits>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the UTF-8 sequence that starts at text[i], or 0 where none is valid
// there: no overlong forms, no surrogates, nothing above U+10FFFF.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    if (first < 0x80) return 1;

    size_t length = 0;
    // Only the second byte's range depends on the first; later bytes are 0x80 to 0xBF.
    unsigned char secondMin = 0x80, secondMax = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        // Below 0xA0 the value would be under U+0800, which two bytes hold.
        if (first == 0xE0) secondMin = 0xA0;
        // ED A0 80 would be U+D800, the first surrogate.
        if (first == 0xED) secondMax = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) secondMin = 0x90;
        if (first == 0xF4) secondMax = 0x8F;
    } else {
        return 0;
    }
    // Must come before the bytes after the first are read: a sequence cut off by the text's end is
    // invalid.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < secondMin || byte(i + 1) > secondMax) return 0;
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

// U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendWide(char32_t code, std::wstring& out) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600: its upper bits give 0xD83D, its lower ten 0xDE00.
            code -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (code >> 10));
            out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(code);
}

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string DecodeConverterText(std::string_view text, const CodePage& codePage) {
    // The text is judged as a whole: one invalid byte sends all of it through the code page.
    if (IsValidUtf8(text)) return std::string(text);
    return codePage.ToUtf8(text);
}

std::string WideToUtf8(std::wstring_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Made unsigned first, so that a signed wchar_t is not sign-extended.
        auto code = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
        if (sizeof(wchar_t) == 2 && code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size()) {
            const auto low =
                static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i + 1]));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i passes
                // over the low half.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A surrogate still here found no partner.
        if (IsSurrogate(code) || code > 0x10FFFF) code = kReplacement;
        AppendUtf8(code, utf8);
    }
    return utf8;
}

std::wstring Utf8ToWide(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            AppendWide(kReplacement, wide);
            // One byte is skipped, so decoding resumes at the next valid start: E2 82 41 gives two
            // U+FFFD, then "A".
            ++i;
            continue;
        }
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
        char32_t code = length == 1   ? byte(0)
                        : length == 2 ? byte(0) & 0x1F
                        : length == 3 ? byte(0) & 0x0F
                                      : byte(0) & 0x07;
        // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        for (size_t k = 1; k < length; ++k) code = (code << 6) | (byte(k) & 0x3F);
        AppendWide(code, wide);
        i += length;
    }
    return wide;
}

std::wstring CodePointToWide(char32_t code) {
    std::wstring wide;
    AppendWide(IsSurrogate(code) || code > 0x10FFFF ? kReplacement : code, wide);
    return wide;
}
