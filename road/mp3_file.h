#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

// The play length of an MP3, read from its own frames in three small pieces
// (mp3_length.h); none when there is no such file, it is empty, or it holds
// no audio frame. The file's own read position is not used.
std::optional<std::uint64_t> ReadMp3LengthMs(HANDLE file);
std::optional<std::uint64_t> ReadMp3LengthMs(const std::wstring& path);
