#pragma once

#include <string>
#include <vector>

// Whether a comes before b in the order Explorer shows names: digits as
// numbers ("2.wma" before "10.wma"), letters without regard to case.
bool NaturalLess(const std::wstring& a, const std::wstring& b);

// The names sorted so.
std::vector<std::wstring> InNaturalOrder(std::vector<std::wstring> names);
