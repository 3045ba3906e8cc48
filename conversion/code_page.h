#pragma once

#include <string>
#include <string_view>

// The 8-bit code page that paths and the converter's text are written in: the
// system's ANSI code page on Windows, a chosen one in tests.
class CodePage {
public:
    virtual ~CodePage() = default;

    // True for a byte that starts a double-byte character; the byte after it
    // belongs to the same character even when it looks like '\' or '.'.
    virtual bool IsLeadByte(unsigned char byte) const = 0;

    // The text re-encoded as UTF-8, for messages shown to the user.
    virtual std::string ToUtf8(std::string_view text) const = 0;
};
