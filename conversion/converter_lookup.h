#pragma once

#include <string>

#include "code_page.h"

// The full path of the converter: ffmpeg.exe in the program's own folder, else
// in the first absolute folder of PATH that holds one. Only a regular file
// counts. Raises ConverterRunError when there is none.
std::string FindConverter(const CodePage& codePage);
