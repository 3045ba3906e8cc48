#pragma once

#include <string>

// The full path of the running program's own file, however long; empty when
// the system will not say.
std::wstring ProgramPath();
