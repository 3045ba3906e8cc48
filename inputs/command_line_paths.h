#pragma once

// The paths given to the program on its command line: files and folders
// dragged onto Velmora.exe or its shortcut, sent to it with Explorer's
// "보내기" or opened with it through "연결 프로그램". They are paths given to
// Velmora as those of a drop on its window are, and are taken the same way
// (CollectDroppedFiles).

#include <string>
#include <vector>

// The command line's arguments after the program's own name, split as the
// system splits them (CommandLineToArgvW, UTF-16 whatever the code page),
// empty ones left out, in their order. Each is made whole against the current
// folder as the system makes a path whole (GetFullPathNameW), here where it
// enters and once: the current folder is the one the program was started in
// only now, before a file dialog moves it. A path in the extended-length form
// ("\\?\…") is whole already and kept as given. Raises Win32Error when the
// line cannot be split.
std::vector<std::wstring> PathsOnCommandLine(const wchar_t* commandLine);

// The same of this program's own command line (GetCommandLineW).
std::vector<std::wstring> PathsGivenToProgram();
