#pragma once

// How a report and a question name the files of a drop or a pick, so that
// each can be found and two "01 Intro.wma" of two albums told apart: by the
// path relative to what was dropped ("가수\앨범\01 Intro.wma"), or the whole
// path when the files came from several places. Portable.

#include <string>
#include <vector>

// The folder names are made relative to: the one folder given, when a
// single folder was given; else the folder every given path is in; empty
// when they are in several (the whole paths are then shown).
// givenPaths: what was dropped or picked, as given.
std::wstring ShownNamesBase(const std::vector<std::wstring>& givenPaths, bool singleFolderGiven);

// The path relative to the base, when it is inside it; else the path whole.
std::wstring ShownName(const std::wstring& path, const std::wstring& base);
