/*
 * Sorts by the Windows shell's own comparison; being stable, the sort keeps equal names in their
 * given order.
 */
#include "natural_order.h"

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>

bool NaturalLess(const std::wstring& a, const std::wstring& b) {
    return StrCmpLogicalW(a.c_str(), b.c_str()) < 0;
}

std::vector<std::wstring> InNaturalOrder(std::vector<std::wstring> names) {
    std::stable_sort(names.begin(), names.end(), NaturalLess);
    return names;
}
