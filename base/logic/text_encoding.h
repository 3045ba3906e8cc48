#pragma once

#include <string>
#include <string_view>

#include "code_page.h"

bool IsValidUtf8(std::string_view text);

// Windows converter builds print paths in UTF-8 but pass other text through in
// the ANSI code page; this takes the text as UTF-8 where it is valid UTF-8.
std::string DecodeConverterText(std::string_view text, const CodePage& codePage);

// Paths and window text are wide strings (UTF-16 on Windows); the program's own
// messages are UTF-8. A lone surrogate, which no converter can be handed anyway,
// becomes U+FFFD.
std::string WideToUtf8(std::wstring_view text);
// Invalid UTF-8 becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view text);
// One code point as wide text (a surrogate pair where wchar_t has 16 bits);
// a surrogate or a value beyond U+10FFFF becomes U+FFFD.
std::wstring CodePointToWide(char32_t code);
