/*
 * Decides whether converter text is UTF-8 by walking it one sequence at a time, and keeps or
 * converts the whole text on that one answer.
 */
#include "text_encoding.h"

namespace {

// Length of the UTF-8 sequence that starts at text[i], or 0 where none is valid
// there: no overlong forms, no surrogates, nothing above U+10FFFF.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    if (first < 0x80) return 1;

    size_t length = 0;
    // The second byte has a narrower range after four lead bytes: E0 80 would be overlong, ED A0
    // starts a surrogate, F0 80 is overlong and F4 90 is U+110000.
    unsigned char secondMin = 0x80, secondMax = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) secondMin = 0xA0;
        if (first == 0xED) secondMax = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) secondMin = 0x90;
        if (first == 0xF4) secondMax = 0x8F;
    } else {
        return 0;
    }
    // Has to come before the reads below, which would run past the end of a text cut off inside a
    // sequence.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < secondMin || byte(i + 1) > secondMax) return 0;
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// The bytes C7 D1 fail the check, as D1 is no continuation byte, so the text goes through
// codePage.
std::string DecodeConverterText(std::string_view text, const CodePage& codePage) {
    if (IsValidUtf8(text)) return std::string(text);
    return codePage.ToUtf8(text);
}
