#pragma once

#include <string>
#include <string_view>

// The 8-bit code page that the converter's text is written in where it is not
// UTF-8: the system's ANSI code page on Windows, a chosen one in tests.
class CodePage {
public:
    virtual ~CodePage() = default;

    // The text re-encoded as UTF-8, for messages shown to the user.
    virtual std::string ToUtf8(std::string_view text) const = 0;
};
