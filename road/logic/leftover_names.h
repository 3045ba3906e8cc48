#pragma once

// The names of the files a run of this program makes beside a user's MP3,
// which tell them apart from every file of the user's by the name alone, and
// the names the earlier way of keeping an old MP3 left behind. Portable: the
// file operations are in output_file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr wchar_t kLeftoverNamePrefix[] = L"~velmora-";

// The file a run has the converter write: "~velmora-<process id>-<16 hex
// digits>.tmp", the id that of the process that made it (decimal), the
// digits random, so that runs of several processes never meet.
std::wstring OwnFileName(std::uint32_t processId, std::uint64_t random);
// The id of the process that made a file of that name; none for any other name.
std::optional<std::uint32_t> OwnFileProcess(std::wstring_view fileName);

// What the earlier way of keeping an old MP3 left when it was killed: the
// old MP3 itself, hidden ("~velmora-<8 or 16 hex digits>[-<hex>].mp3"), or an
// empty marker where no MP3 had stood ("~velmora-<16 hex>[-<hex>].none").
enum class EarlierLeftover { OldMp3, Marker };
std::optional<EarlierLeftover> EarlierLeftoverOf(std::wstring_view fileName);
