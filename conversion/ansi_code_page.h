#pragma once

#include "code_page.h"

// The system's ANSI code page, in which the file dialog returns paths and
// CreateProcessA takes its command line.
class AnsiCodePage : public CodePage {
public:
    bool IsLeadByte(unsigned char byte) const override;
    std::string ToUtf8(std::string_view text) const override;
};
