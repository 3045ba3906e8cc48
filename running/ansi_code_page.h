#pragma once

#include "code_page.h"

// The system's ANSI code page, in which converter builds print the text that
// is not UTF-8.
class AnsiCodePage : public CodePage {
public:
    std::string ToUtf8(std::string_view text) const override;
};
