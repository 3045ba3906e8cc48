#pragma once

#include <string>

// The full path of the converter: ffmpeg.exe in the program's own folder, else
// in the first absolute folder of PATH that holds one. Only a regular file
// counts. Raises ConverterNotFoundError when there is none.
std::wstring FindConverter();
