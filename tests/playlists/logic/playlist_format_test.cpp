// Which files are playlists, and the names of their twins.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "playlist_format.h"
#include "text_encoding.h"

namespace {

// Checks how a path's extension selects the playlist format, and how a twin's name is formed from
// a playlist's name and traced back to it. Only the last extension of the last path component
// counts, so a folder called a.wpl makes nothing a playlist.
TEST(PlaylistFormat, IsToldByTheExtensionInAnyCase) {
    const struct {
        const wchar_t* path;
        std::optional<PlaylistFormat> format;
    } cases[] = {
        {L"C:\\Music\\Playlists\\드라이브.wpl", PlaylistFormat::Wpl},
        {L"밤 산책.ZPL", PlaylistFormat::Zpl},
        {L"출근길.Asx", PlaylistFormat::Asx},
        {L"운동.M3U", PlaylistFormat::M3u},
        {L"휴식.m3u8", PlaylistFormat::M3u8},
        {L"노래.wma", std::nullopt},
        {L"wpl", std::nullopt},
        {L"C:\\a.wpl\\b", std::nullopt},
        {L"목록.m3u.txt", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaylistFormatOf(c.path), c.format) << WideToUtf8(c.path);
}

TEST(PlaylistFormat, TheTwinsNameGoesBeforeTheExtensionAsSpelt) {
    const struct {
        const wchar_t* playlist;
        const wchar_t* twin;
    } cases[] = {
        {L"드라이브.wpl", L"드라이브 (MP3).wpl"},
        {L"Mix.M3U8", L"Mix (MP3).M3U8"},
        {L"a.b.asx", L"a.b (MP3).asx"},
        {L"Mix (MP3).wpl", L"Mix (MP3) (MP3).wpl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TwinNameOf(c.playlist), c.twin);
        // Going back removes one marker only, so "Mix (MP3) (MP3).wpl" returns to "Mix (MP3).wpl",
        // itself a possible playlist name.
        EXPECT_EQ(PlaylistNameOfTwin(c.twin), std::wstring(c.playlist));
    }
    EXPECT_EQ(PlaylistNameOfTwin(L"드라이브.wpl"), std::nullopt);
    // With the marker removed no name would be left.
    EXPECT_EQ(PlaylistNameOfTwin(L" (MP3).wpl"), std::nullopt);
    // Unlike the extension, the marker must match in case.
    EXPECT_EQ(PlaylistNameOfTwin(L"Mix (mp3).wpl"), std::nullopt);
}

}  // namespace
