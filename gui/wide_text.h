#pragma once

#include <string>

// UTF-8 (the text of our own messages) as UTF-16 for the Unicode window functions.
std::wstring Utf8ToWide(const std::string& text);
