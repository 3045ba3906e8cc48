#pragma once

#include <windows.h>

// The WM_COMMAND identifier that makes the dialog window program show its
// open dialog; the benchmark posts it.
inline constexpr WORD kOpenDialogCommand = 1;
