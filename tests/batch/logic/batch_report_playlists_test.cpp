// What the batch's report says of the drop's playlists: the twins made in
// one line, the playlists that could not be followed by name, and a drop of
// playlists alone told what became of them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_report.h"
#include "playlist_messages.h"

namespace {

using Kind = FileOutcome::Kind;
using Playlist = PlaylistOutcome::Kind;
using Icon = BatchReport::Icon;

// The path is a full one though the report shows only its last part, as in "2.wma: ...". The
// fourth value, the file's own notice, stays empty so that no notice line mixes with the playlist
// lines.
FileOutcome File(const wchar_t* name, Kind kind, const char* message = "") {
    return {std::wstring(L"C:\\음악\\") + name, kind, message, ""};
}

// Both paths are needed because the report names a failed playlist by its own file name (a.wpl)
// but a user's own twin by the twin's (b (MP3).wpl).
PlaylistOutcome List(const wchar_t* name, Playlist kind, const char* message = "") {
    const std::wstring path = std::wstring(L"C:\\음악\\Playlists\\") + name;
    // Puts " (MP3)" before the last dot, so b.wpl gives b (MP3).wpl. The name must have an
    // extension: without a dot rfind returns npos and the second substr throws std::out_of_range.
    const std::wstring twin =
        path.substr(0, path.rfind(L'.')) + L" (MP3)" + path.substr(path.rfind(L'.'));
    return {path, twin, kind, message};
}

// One drop and the whole report expected of it. The text is compared with everything Text()
// returns, so an extra line, another order or a trailing newline fails the case. An empty text
// goes with Icon::None.
struct PlaylistReportCase {
    const char* name;
    std::vector<FileOutcome> files;
    std::vector<PlaylistOutcome> playlists;
    LeftOutOfDrop leftOut;
    Icon icon;
    const char* text;
};

class PlaylistReports : public testing::TestWithParam<PlaylistReportCase> {};

TEST_P(PlaylistReports, CountTheTwinsMadeAndNameThePlaylistsNotFollowed) {
    const PlaylistReportCase& c = GetParam();
    // The batch's own notices are passed empty, so whatever is said comes from the files, what was
    // left out and the playlists.
    const BatchReport report = MakeBatchReport(c.files, c.leftOut, {}, c.playlists);
    EXPECT_EQ(report.icon, c.icon) << c.name;
    EXPECT_EQ(report.Text(), c.text) << c.name;
}

// Has no full stop at its end, while the expected line has one: the report adds it.
const char kFailedFile[] = "WMA 파일이 아니거나 손상된 파일입니다";

// A failed file gives Error, a failed playlist only Warning. Failed playlists and users' own twins
// get a line each; the other kinds are counted, one line per kind, so Made, Made and
// NothingConverted read as 2 and 1. Beside whole files, a twin made, current or the user's own
// brings up no report, but the user's own is named once something else does. Without files, a line
// about the playlists takes the place of the count of converted files.
INSTANTIATE_TEST_SUITE_P(
    Drops, PlaylistReports,
    testing::Values(
        PlaylistReportCase{"all whole, twins made: nothing is said",
                           {File(L"1.wma", Kind::Whole)},
                           {List(L"a.wpl", Playlist::Made), List(L"b.m3u", Playlist::Current)},
                           {},
                           Icon::None,
                           ""},
        PlaylistReportCase{"a report for a file tells the twins too",
                           {File(L"1.wma", Kind::Whole), File(L"2.wma", Kind::Failed, kFailedFile)},
                           {List(L"a.wpl", Playlist::Made), List(L"b.wpl", Playlist::Made),
                            List(L"c.wpl", Playlist::NothingConverted)},
                           {1, {}, {}},
                           Icon::Error,
                           "2개 중 1개를 변환했습니다.\n"
                           "2.wma: WMA 파일이 아니거나 손상된 파일입니다.\n"
                           "재생 목록 2개의 MP3판을 만들었습니다.\n"
                           "재생 목록 1개는 MP3로 변환된 WMA 파일을 가리키지 않아 MP3판을 만들지 "
                           "않았습니다. WMA 파일을 먼저 변환하십시오.\n"
                           "WMA가 아닌 파일 1개는 건너뛰었습니다."},
        PlaylistReportCase{
            "a playlist that failed is a reason for a report",
            {File(L"1.wma", Kind::Whole)},
            {List(L"a.wpl", Playlist::Failed, "재생 목록의 내용을 알아볼 수 없습니다"),
             List(L"b.wpl", Playlist::UsersOwnTwin), List(L"c.wpl", Playlist::Made)},
            {},
            Icon::Warning,
            "1개 중 1개를 변환했습니다.\n"
            "a.wpl: 재생 목록의 내용을 알아볼 수 없습니다.\n"
            "b (MP3).wpl: Velmora가 만든 MP3판이 아니거나, 만든 뒤 편집된 "
            "파일이라 그대로 두었습니다.\n"
            "재생 목록 1개의 MP3판을 만들었습니다."},
        PlaylistReportCase{"a user's own twin alone is no reason for a report",
                           {File(L"1.wma", Kind::Whole)},
                           {List(L"b.wpl", Playlist::UsersOwnTwin)},
                           {},
                           Icon::None,
                           ""},
        PlaylistReportCase{"all skipped: the box tells the twins",
                           {File(L"1.wma", Kind::Skipped)},
                           {List(L"a.wpl", Playlist::Current)},
                           {},
                           Icon::Information,
                           "이미 변환된 파일 1개는 건너뛰었습니다.\n"
                           "재생 목록 1개의 MP3판은 이미 최신이라 그대로 두었습니다."},
        PlaylistReportCase{"playlists alone: the twins made are the summary",
                           {},
                           {List(L"a.wpl", Playlist::Made), List(L"b.asx", Playlist::Current),
                            List(L"c.m3u", Playlist::Made)},
                           {2, {}, {}},
                           Icon::Information,
                           "재생 목록 2개의 MP3판을 만들었습니다.\n"
                           "재생 목록 1개의 MP3판은 이미 최신이라 그대로 두었습니다.\n"
                           "WMA가 아닌 파일 2개는 건너뛰었습니다."},
        PlaylistReportCase{"playlists alone, none naming a converted WMA",
                           {},
                           {List(L"a.wpl", Playlist::NothingConverted)},
                           {},
                           Icon::Information,
                           "재생 목록 1개는 MP3로 변환된 WMA 파일을 가리키지 않아 MP3판을 만들지 "
                           "않았습니다. WMA 파일을 먼저 변환하십시오."},
        PlaylistReportCase{
            "playlists alone, none followed",
            {},
            {List(L"a.wpl", Playlist::Failed, "재생 목록을 읽을 수 없습니다 (오류 코드 5)."),
             List(L"b.wpl", Playlist::UsersOwnTwin)},
            {},
            Icon::Warning,
            "재생 목록의 MP3판을 만들지 못했습니다.\n"
            "a.wpl: 재생 목록을 읽을 수 없습니다 (오류 코드 5).\n"
            "b (MP3).wpl: Velmora가 만든 MP3판이 아니거나, 만든 뒤 편집된 "
            "파일이라 그대로 두었습니다."}));

TEST(PlaylistReports, PlaylistsNamedCountTowardsWhatAMessageBoxHolds) {
    std::vector<PlaylistOutcome> playlists;
    // The <= makes one playlist more than the limit, which must not fit. Taking one away leaves
    // exactly kMaxMessageBoxFiles, which must: the limit is inclusive, and the summary line does
    // not count towards it.
    for (size_t i = 0; i <= kMaxMessageBoxFiles; ++i)
        playlists.push_back(
            List(L"a.wpl", Playlist::Failed, "재생 목록의 내용을 알아볼 수 없습니다."));
    EXPECT_FALSE(MakeBatchReport({}, {}, {}, playlists).fitsMessageBox);
    playlists.pop_back();
    EXPECT_TRUE(MakeBatchReport({}, {}, {}, playlists).fitsMessageBox);
}

}  // namespace
