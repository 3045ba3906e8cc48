#pragma once

// For the tag tests under Wine: the files tag_tests.sh prepares, and the
// handles Velmora holds.

#include <windows.h>

#include <string>

#include "win32/expected_environment.h"
#include "scoped_handle.h"

// A file of the folder tag_tests.sh made (VELMORA_TAG_WORK): the fixtures
// wma92-voice.wma and sine_1s_mono.mp3, and the converter-like MP3s
// cbr.mp3 and vbr.mp3, without an ID3v2 tag, with a Xing or Info frame.
inline std::wstring WorkFile(const std::wstring& name) {
    return ExpectedEnvironment::Variable(L"VELMORA_TAG_WORK") + L"\\" + name;
}

// The file opened as Velmora holds its own MP3, sharing everything.
inline ScopedHandle OpenToWrite(const std::wstring& path,
                                DWORD access = GENERIC_READ | GENERIC_WRITE) {
    return ScopedHandle(CreateFileW(path.c_str(), access,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}
