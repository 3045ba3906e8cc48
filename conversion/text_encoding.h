#pragma once

#include <string>
#include <string_view>

#include "code_page.h"

bool IsValidUtf8(std::string_view text);

// Windows converter builds print paths in UTF-8 but pass other text through in
// the ANSI code page; this takes the text as UTF-8 where it is valid UTF-8.
std::string DecodeConverterText(std::string_view text, const CodePage& codePage);
