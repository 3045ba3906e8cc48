#pragma once

// Every message of the playlists' room to the user (UTF-8): the report's
// lines on the drop's playlists, and why one could not be followed. None
// names the playlist: the report puts its name in front.

#include <cstddef>
#include <cstdint>
#include <string>

// "재생 목록 2개의 MP3판을 만들었습니다."
std::string TwinsMadeLine(size_t made);
std::string TwinsCurrentLine(size_t current);
// Playlists none of whose entries names a WMA that has Velmora's MP3.
std::string NothingConvertedLine(size_t playlists);
// A drop of playlists alone that made no twin and found none up to date.
std::string NoTwinMadeLine();
// For a file at a twin's name that Velmora did not write, or that changed.
std::string UsersOwnTwinMessage();

// Why a playlist could not be followed. errorText: the system's text for the
// error code, may be empty.
std::string PlaylistUnreadableMessage(const std::string& errorText, std::uint32_t errorCode);
std::string PlaylistTooLargeMessage();
std::string Utf16PlaylistMessage();
std::string NotAPlaylistMessage();
std::string TwinReadOnlyMessage();
std::string TwinNotWrittenMessage(const std::string& errorText, std::uint32_t errorCode);
