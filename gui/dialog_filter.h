#pragma once

#include <algorithm>
#include <string>

// A file dialog's filter as the dialog wants it, from "name|pattern|...":
// zero-separated strings ending in two zeros.
inline std::wstring DialogFilter(std::wstring filter) {
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    filter.append(2, L'\0');
    return filter;
}
