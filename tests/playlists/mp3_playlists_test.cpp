// Playlists that follow the library, under Wine with the fake converter:
// playlists as players write them, in Music\Playlists beside Music\가수\앨범,
// get their MP3 twins at the end of a batch; the user's playlists and the
// user's own files at a twin's name are never changed.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/recording_batch_display.h"
#include "batch_report.h"
#include "leftover_names.h"
#include "long_path.h"
#include "mp3_playlists.h"
#include "playlist_files.h"
#include "playlist_format.h"
#include "playlist_messages.h"
#include "win32/ended_process.h"
#include "win32/fake_converter_test.h"

namespace {

// Runs whole batches against a scratch music library and checks what becomes of the playlists
// dropped with them. The fixture lays out the songs, each with a script for the fake converter;
// Playlist writes both the user's playlists and the twins expected from them, and Drop hands songs
// and playlists to ConvertBatch. Tests then compare the outcomes, the files in the playlists'
// folder and the report. Songs converted by an earlier drop matter to later ones, so the order of
// drops within a test is part of what it checks.
const std::vector<std::wstring> kNoFiles;

std::vector<FilePath> Given(const std::vector<std::wstring>& paths) {
    std::vector<FilePath> given;
    for (const std::wstring& path : paths) given.push_back(PathGiven(path));
    return given;
}

using Kind = PlaylistOutcome::Kind;
using Kinds = std::vector<Kind>;

// The duration announced first and the time reached last are both 10 seconds, and the tests expect
// such a song to come out Whole. The doubled backslashes put a written \r\n into the script, while
// the plain \n ends a script line.
constexpr char kWhole[] =
    "out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
    "out size= 9kB time=00:00:10.00 bitrate\\r\\n\n";
// Ends with exit code 1 and has no mp3 step, so a song with this script counts as Failed.
constexpr char kBroken[] = "err Invalid data found when processing input\\r\\n\nexit 1\n";

// How each format lays out a playlist of these entries, as its player writes
// it; a twin's with its marker (its digits as "<digits>") and its title.
std::string Playlist(PlaylistFormat format, const std::vector<std::wstring>& entries,
                     bool twin = false) {
    // Only the ampersand needs escaping, since it is the one special character in the paths used
    // here. Every path into the album has one, through the folder name.
    const auto escaped = [](std::wstring text) {
        // The search goes on one character past the ampersand just written; starting again at the
        // same place would find it once more and never end.
        for (size_t at = text.find(L'&'); at != std::wstring::npos; at = text.find(L'&', at + 1))
            text.replace(at, 1, L"&amp;");
        return text;
    };
    // Both markers are empty for a user's playlist, so one layout serves the playlist and its
    // twin. The XML marker brings its line break in front, as it follows the root tag directly;
    // the line marker has none, because M3U ends lines with "\r\n" and M3U8 with "\n" here.
    const std::wstring xmlMarker = twin ? L"\r\n<!-- Velmora MP3 playlist <digits> -->" : L"";
    const std::wstring lineMarker = twin ? L"#Velmora MP3 playlist <digits>" : L"";
    std::wstring text;
    switch (format) {
        case PlaylistFormat::Wpl:
        case PlaylistFormat::Zpl:
            // The ZPL starts with a byte-order mark and the WPL does not, so the twins are checked
            // both with and without one.
            text = format == PlaylistFormat::Wpl ? L"<?wpl version=\"1.0\"?>\r\n"
                                                 : L"\uFEFF<?zpl version=\"2.0\"?>\r\n";
            text += L"<smil>" + xmlMarker + L"\r\n    <head>\r\n        <title>드라이브" +
                    (twin ? L" (MP3)" : L"") +
                    L"</title>\r\n    </head>\r\n    <body>\r\n        <seq>\r\n";
            for (const std::wstring& entry : entries)
                text += L"            <media src=\"" + escaped(entry) + L"\"/>\r\n";
            text += L"        </seq>\r\n    </body>\r\n</smil>\r\n";
            return Encoded(CP_UTF8, text);
        case PlaylistFormat::Asx:
            // Unlike the title of a WPL or ZPL, this one is the same in the twin.
            text = L"<ASX version=\"3.0\">" + xmlMarker + L"\r\n<Title>출근길</Title>\r\n";
            for (const std::wstring& entry : entries)
                text += L"<Entry><Ref href=\"" + escaped(entry) + L"\"/></Entry>\r\n";
            // CP_ACP is the ANSI code page of the running system, so the Hangul survives only
            // where that page contains it.
            return Encoded(CP_ACP, text + L"</ASX>\r\n");
        case PlaylistFormat::M3u:
            text = L"#EXTM3U\r\n" + (twin ? lineMarker + L"\r\n" : L"");
            for (const std::wstring& entry : entries)
                text += L"#EXTINF:-1,곡\r\n" + entry + L"\r\n";
            return Encoded(CP_ACP, text);
        case PlaylistFormat::M3u8:
            text = L"\uFEFF#EXTM3U\n" + (twin ? lineMarker + L"\n" : L"");
            for (const std::wstring& entry : entries) text += entry + L"\n";
            return Encoded(CP_UTF8, text);
    }
    // Each format above returns by itself; this is reached only by a value that is none of them.
    return {};
}

// The twin with its fingerprint's digits shown as "<digits>".
std::string Shown(std::string twin) {
    const std::string marker = "Velmora MP3 playlist ";
    const size_t at = twin.find(marker);
    // The 16 characters are replaced unchecked. Text without a marker comes back as it is and so
    // cannot match an expected twin.
    return at == std::string::npos ? twin : twin.replace(at + marker.size(), 16, "<digits>");
}

// Keeps the order of the outcomes, which the tests compare with the order in which the playlists
// were dropped.
Kinds KindsOf(const std::vector<PlaylistOutcome>& outcomes) {
    Kinds kinds;
    for (const PlaylistOutcome& outcome : outcomes) kinds.push_back(outcome.kind);
    return kinds;
}

std::uint64_t LastWriteTime(const std::wstring& path) {
    // Zeroed first, so that a file whose attributes cannot be read gives 0 and not a stray value.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    // The high half is widened before the shift, because shifting a 32-bit value by 32 bits is
    // undefined.
    return static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
           data.ftLastWriteTime.dwLowDateTime;
}

// A library as a media player keeps it: Music\가수 & 밴드\앨범 with its WMAs,
// Music\Playlists with the playlists.
class Playlists : public FakeConverterTest {
protected:
    void SetUp() override {
        FakeConverterTest::SetUp();
        std::filesystem::create_directories(album_);
        std::filesystem::create_directories(lists_);
        for (const wchar_t* name : {L"01 첫 곡", L"03", L"04"}) Song(name, kWhole);
        Song(L"02", kBroken);
    }

    // Writing a name again replaces its script, which is how a test lets a song that failed
    // convert on a later drop.
    std::wstring Song(const std::wstring& name, const std::string& script) {
        const std::wstring path = album_ + L"\\" + name + L".wma";
        WriteTextFile(path, FakeWma(script));
        return path;
    }
    std::wstring Wma(const std::wstring& name) const { return album_ + L"\\" + name + L".wma"; }
    std::wstring List(const std::wstring& name) const { return lists_ + L"\\" + name; }

    // Either list may be empty. The flags must be as many as the songs, so they are sized from the
    // same list.
    BatchResult Drop(const std::vector<std::wstring>& wmas,
                     const std::vector<std::wstring>& playlists) {
        RecordingBatchDisplay display;
        return ConvertBatch(wmas, display, ConverterSlots::Fixed(2),
                            std::vector<bool>(wmas.size(), true), BatchDrop{{}, Given(playlists)});
    }

    // The names in the playlists' folder, sorted.
    std::vector<std::wstring> ListNames() const {
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(lists_))
            names.push_back(entry.path().filename().wstring());
        // A directory is listed in no promised order, so the names are sorted before they are
        // compared. "Mix (MP3).m3u8" comes before "Mix.m3u8", as a space sorts below a dot.
        std::sort(names.begin(), names.end());
        return names;
    }

    // These members are initialized in the order they are declared, each from those above it, so a
    // path must stay below the ones it is built from.
    const std::wstring music_ = scratch_ / L"Music";
    const std::wstring album_ = music_ + L"\\가수 & 밴드\\앨범";
    const std::wstring lists_ = music_ + L"\\Playlists";
    // Relative as players write an entry on the playlist's drive, absolute
    // as they write one on another; a URL; a WMA that is not there.
    const std::wstring relative01_ = L"..\\가수 & 밴드\\앨범\\01 첫 곡.wma";
    const std::wstring absolute02_ = album_ + L"\\02.wma";
    const std::wstring absolute03_ = album_ + L"\\03.WMA";  // the file is "03.wma"
    // Forward slashes lead to the same 04.wma, so an entry spelled this way must be kept with its
    // slashes.
    const std::wstring relative04_ = L"../가수 & 밴드/앨범/04.wma";
    const std::wstring url_ = L"http://radio.example.com/live.wma";
    const std::wstring missing_ = L"..\\가수 & 밴드\\앨범\\없는 곡.wma";
};

TEST_F(Playlists, EachFormatFollowsTheLibraryAndThePlaylistStaysAsItWas) {
    // 03 was converted by an earlier drop; 01 converts now, 02 fails, and 04
    // is converted by none.
    ASSERT_EQ(Drop({Wma(L"03")}, {}).files.front().kind, FileOutcome::Kind::Whole);
    const std::vector<std::wstring> entries = {relative01_, absolute02_, absolute03_,
                                               relative04_, url_,        missing_};
    // Runs parallel to the entries above. Only 01 and 03 have MP3s by the end of the batch: the
    // first stays relative, and the second takes its ending's capitals from the entry, so "03.WMA"
    // becomes "03.MP3" although the file is "03.wma". The failed, unconverted, remote and absent
    // ones keep their text.
    const std::vector<std::wstring> followed = {L"..\\가수 & 밴드\\앨범\\01 첫 곡.mp3",
                                                absolute02_,
                                                album_ + L"\\03.MP3",
                                                relative04_,
                                                url_,
                                                missing_};
    const struct {
        const wchar_t* name;
        PlaylistFormat format;
    } formats[] = {{L"드라이브.wpl", PlaylistFormat::Wpl},
                   {L"드라이브.zpl", PlaylistFormat::Zpl},
                   {L"출근길.asx", PlaylistFormat::Asx},
                   {L"운동.M3U", PlaylistFormat::M3u},
                   {L"휴식.m3u8", PlaylistFormat::M3u8}};
    std::vector<std::wstring> playlists;
    for (const auto& f : formats) {
        playlists.push_back(List(f.name));
        WriteTextFile(playlists.back(), Playlist(f.format, entries));
    }

    // 03 is left out on purpose: its entry has to follow an MP3 that this batch did not make.
    const BatchResult result = Drop({Wma(L"01 첫 곡"), Wma(L"02")}, playlists);
    ASSERT_EQ(result.files.size(), 2u);
    EXPECT_EQ(result.files[0].kind, FileOutcome::Kind::Whole);
    EXPECT_EQ(result.files[1].kind, FileOutcome::Kind::Failed);
    // One entry with an MP3 is enough for a twin, so the failed 02 does not keep any of the five
    // from being made.
    EXPECT_EQ(KindsOf(result.playlists), Kinds(5, Kind::Made));
    for (size_t i = 0; i < std::size(formats); ++i) {
        const std::string name = Utf8(formats[i].name);
        const std::wstring twin = List(TwinNameOf(formats[i].name));
        EXPECT_EQ(result.playlists[i].twinPath, twin) << name;
        // The expected twin is laid out afresh from the followed entries, so any byte changed
        // outside the entries, the title and the marker shows up here.
        EXPECT_EQ(Shown(ReadTextFile(twin)), Playlist(formats[i].format, followed, true)) << name;
        EXPECT_EQ(ReadTextFile(playlists[i]), Playlist(formats[i].format, entries))
            << name << ": the user's playlist is as it was";
    }
    // Five playlists and five twins; a temporary file left in the folder would make it more.
    EXPECT_EQ(ListNames().size(), 10u) << "the playlists and their twins, nothing of ours beside";
    EXPECT_EQ(MakeBatchReport(result.files, {}, {}, result.playlists).lines.back(),
              TwinsMadeLine(5));
}

TEST_F(Playlists, VelmorasTwinIsBroughtUpToDateAndAnyOtherFileAtItsNameLeftAlone) {
    const std::wstring mix = List(L"Mix.m3u8");
    const std::wstring mixTwin = List(L"Mix (MP3).m3u8");
    WriteTextFile(mix, Playlist(PlaylistFormat::M3u8, {relative01_, absolute02_}));
    const std::wstring road = List(L"Road.wpl");
    // Carries no marker, so Velmora must take the file for the user's although it stands at
    // exactly the twin's name.
    const std::string usersRoadTwin = "the user's own, made by hand";
    WriteTextFile(List(L"Road (MP3).wpl"), usersRoadTwin);
    WriteTextFile(road, Playlist(PlaylistFormat::Wpl, {relative01_}));
    const std::vector<std::wstring> wmas = {Wma(L"01 첫 곡"), Wma(L"02")};

    EXPECT_EQ(KindsOf(Drop(wmas, {mix, road}).playlists), (Kinds{Kind::Made, Kind::UsersOwnTwin}));
    EXPECT_EQ(
        Shown(ReadTextFile(mixTwin)),
        Playlist(PlaylistFormat::M3u8, {L"..\\가수 & 밴드\\앨범\\01 첫 곡.mp3", absolute02_}, true))
        << "02 failed: its entry still names the WMA";

    // 02 converts on the next drop: the twin follows.
    Song(L"02", kWhole);
    EXPECT_EQ(KindsOf(Drop(wmas, {mix, road}).playlists), (Kinds{Kind::Made, Kind::UsersOwnTwin}));
    const std::string updated = ReadTextFile(mixTwin);
    // 02 now has an MP3, so its entry changes as well. Bringing an existing twin up to date is
    // reported as Made, just like a new one.
    EXPECT_EQ(Shown(updated),
              Playlist(PlaylistFormat::M3u8,
                       {L"..\\가수 & 밴드\\앨범\\01 첫 곡.mp3", album_ + L"\\02.mp3"}, true));

    // Nothing changed: the twin is not written again.
    const std::uint64_t written = LastWriteTime(mixTwin);
    // Lets the clock move on, so that a second write would get a later time. Without the pause a
    // rewrite might carry the same time stamp and go unnoticed.
    Sleep(20);
    const BatchResult again = Drop(wmas, {mix, road});
    EXPECT_EQ(KindsOf(again.playlists), (Kinds{Kind::Current, Kind::UsersOwnTwin}));
    EXPECT_EQ(LastWriteTime(mixTwin), written);
    // Both songs were converted before, so the report counts them as skipped, then names the
    // playlist whose twin is the user's, and ends with the count of twins already current.
    EXPECT_EQ(MakeBatchReport(again.files, {}, {}, again.playlists).Text(),
              "이미 변환된 파일 2개는 건너뛰었습니다.\n" + Utf8(L"Road (MP3).wpl: ") +
                  UsersOwnTwinMessage() + "\n" + TwinsCurrentLine(1));

    // The user edits Velmora's twin: from then on it is the user's.
    const std::string edited = updated + "extra.mp3\n";
    WriteTextFile(mixTwin, edited);
    Song(L"04", kWhole);
    // The playlist gains an entry whose song converts now, so an unedited twin would have to be
    // rewritten. That shows the edit is respected and that the file was not left alone merely for
    // want of a change.
    WriteTextFile(mix, Playlist(PlaylistFormat::M3u8, {relative01_, absolute02_, relative04_}));
    EXPECT_EQ(KindsOf(Drop({Wma(L"04")}, {mix}).playlists), Kinds{Kind::UsersOwnTwin});
    EXPECT_EQ(ReadTextFile(mixTwin), edited);
    EXPECT_EQ(ReadTextFile(List(L"Road (MP3).wpl")), usersRoadTwin);
}

TEST_F(Playlists, AReadOnlyTwinIsNotWrittenAndSaysSo) {
    const std::wstring mix = List(L"Mix.m3u");
    WriteTextFile(mix, Playlist(PlaylistFormat::M3u, {relative01_, relative04_}));
    ASSERT_EQ(KindsOf(Drop({Wma(L"01 첫 곡")}, {mix}).playlists), Kinds{Kind::Made});
    const std::wstring twin = List(L"Mix (MP3).m3u");
    const std::string before = ReadTextFile(twin);
    SetFileAttributesW(twin.c_str(), FILE_ATTRIBUTE_READONLY);
    // Converting 04 gives the second entry an MP3, so the twin is out of date and a write is
    // really called for.
    const BatchResult result = Drop({Wma(L"04")}, {mix});
    // Put back before the assertion below, which can leave the test at once; Windows does not
    // delete a file while it is read-only.
    SetFileAttributesW(twin.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(KindsOf(result.playlists), Kinds{Kind::Failed});
    EXPECT_EQ(result.playlists.front().message, TwinReadOnlyMessage());
    EXPECT_EQ(ReadTextFile(twin), before);
    const BatchReport report = MakeBatchReport(result.files, {}, {}, result.playlists);
    // The song itself converted, so the warning comes from the playlist alone.
    EXPECT_EQ(report.icon, BatchReport::Icon::Warning);
    EXPECT_EQ(report.Text(), "1개 중 1개를 변환했습니다.\nMix.m3u: " + TwinReadOnlyMessage());
}

// A drop of playlists and no WMA: the WMAs they name were converted before,
// or not at all.
TEST_F(Playlists, PlaylistsDroppedAloneFollowWhatWasConvertedBefore) {
    ASSERT_EQ(Drop({Wma(L"03")}, {}).files.front().kind, FileOutcome::Kind::Whole);
    const std::wstring converted = List(L"Old.wpl");
    WriteTextFile(converted, Playlist(PlaylistFormat::Wpl, {absolute03_, url_}));
    const std::wstring none = List(L"New.asx");
    WriteTextFile(none, Playlist(PlaylistFormat::Asx, {relative04_, url_}));

    // Stopped before they were looked at: nothing is made.
    RecordingBatchDisplay stopping;
    // The stop is already requested when the batch starts, so the playlist must not get any
    // outcome, not even NothingConverted.
    stopping.stopRequested = true;
    const BatchResult stopped = ConvertBatch(kNoFiles, stopping, ConverterSlots::Fixed(1), {},
                                             BatchDrop{{}, Given({none})});
    EXPECT_TRUE(stopped.stoppedByUser);
    EXPECT_TRUE(stopped.playlists.empty());

    RecordingBatchDisplay display;
    const BatchResult result = ConvertBatch(kNoFiles, display, ConverterSlots::Fixed(1), {},
                                            BatchDrop{{}, Given({converted, none})});
    // The first playlist names 03, which has an MP3 from the earlier drop; the second names only
    // 04, never converted in this test, and a URL.
    EXPECT_EQ(KindsOf(result.playlists), (Kinds{Kind::Made, Kind::NothingConverted}));
    // The list is compared whole, so a batch without songs may send no progress to the display
    // either.
    EXPECT_EQ(display.events, (std::vector<std::string>{"busy", "normal"}))
        << "the busy cursor while the playlists are read";
    EXPECT_EQ(Shown(ReadTextFile(List(L"Old (MP3).wpl"))),
              Playlist(PlaylistFormat::Wpl, {album_ + L"\\03.MP3", url_}, true));
    EXPECT_FALSE(FileExists(List(L"New (MP3).asx"))) << "no twin that points at no MP3";
    const BatchReport report = MakeBatchReport(result.files, {}, {}, result.playlists);
    // A playlist with nothing converted is no failure, so the icon stays Information.
    EXPECT_EQ(report.icon, BatchReport::Icon::Information);
    EXPECT_EQ(report.Text(), TwinsMadeLine(1) + "\n" + NothingConvertedLine(1));

    // The twin dropped with its playlist, or without it, is no playlist of its own.
    EXPECT_EQ(KindsOf(ConvertBatch(kNoFiles, display, ConverterSlots::Fixed(1), {},
                                   BatchDrop{{}, Given({converted, List(L"Old (MP3).wpl")})})
                          .playlists),
              Kinds{Kind::Current});
    // With its playlist gone, the twin is all that could be followed, and the drop must yield no
    // outcome for it.
    DeleteFileW(converted.c_str());
    EXPECT_TRUE(ConvertBatch(kNoFiles, display, ConverterSlots::Fixed(1), {},
                             BatchDrop{{}, Given({List(L"Old (MP3).wpl")})})
                    .playlists.empty());
}

TEST_F(Playlists, APlaylistThatCannotBeReadIsNamedWithWhy) {
    const std::wstring utf16 = List(L"Wide.wpl");
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end: 2 bytes of UTF-16 mark and 6 characters of 2 bytes make 14.
    WriteTextFile(utf16, std::string("\xFF\xFE<\0s\0m\0i\0l\0>\0", 14));
    const std::wstring page = List(L"Page.wpl");
    // Has a media element as a WPL does, but inside an HTML page, so finding such an element must
    // not be enough to accept a file.
    WriteTextFile(page, "<html><body><media src=\"..\\a.wma\"/></body></html>");
    const std::wstring gone = List(L"Gone.m3u");
    const BatchResult result = Drop({}, {utf16, page, gone});
    ASSERT_EQ(KindsOf(result.playlists), Kinds(3, Kind::Failed));
    EXPECT_EQ(result.playlists[0].message, Utf16PlaylistMessage());
    EXPECT_EQ(result.playlists[1].message, NotAPlaylistMessage());
    // rfind from position 0 matches only at the very start. The rest of the message, in the
    // parentheses, is left open.
    EXPECT_EQ(result.playlists[2].message.rfind("재생 목록을 읽을 수 없습니다 (", 0), 0u)
        << result.playlists[2].message;
    // Gone.m3u was never written, and no failed playlist may leave a twin or a temporary file
    // behind.
    EXPECT_EQ(ListNames(), (std::vector<std::wstring>{L"Page.wpl", L"Wide.wpl"}));
}

// What a kill while a twin is written leaves is a file of ours beside the
// playlists; the next drop that writes a twin there deletes it, and the twin
// comes whole.
TEST_F(Playlists, WhatAKillLeftIsClearedAndTheTwinComesInOneStep) {
    const EndedProcess killed;
    ASSERT_NE(killed.Id(), 0u);
    // The name is built from the ID of a process that has ended, which stands for the writer that
    // was killed.
    const std::wstring leftover = List(OwnFileName(killed.Id(), 0x5eedull));
    // Breaks off before the digits, as a write cut short would.
    WriteTextFile(leftover, "#EXTM3U\n#Velmora MP3 playlist");
    const std::wstring mix = List(L"Mix.m3u8");
    WriteTextFile(mix, Playlist(PlaylistFormat::M3u8, {relative01_}));
    EXPECT_EQ(KindsOf(Drop({Wma(L"01 첫 곡")}, {mix}).playlists), Kinds{Kind::Made});
    EXPECT_EQ(ListNames(), (std::vector<std::wstring>{L"Mix (MP3).m3u8", L"Mix.m3u8"}));

    // A file that came at the twin's name meanwhile is not replaced.
    const std::wstring taken = List(L"Taken.m3u");
    WriteTextFile(taken, "the user's");
    // The last argument says whether a file already there may be replaced: with false the call
    // fails and the file keeps its bytes, with true the new bytes take its place.
    EXPECT_FALSE(WriteTwinFile(taken, "Velmora's", false));
    EXPECT_EQ(ReadTextFile(taken), "the user's");
    EXPECT_TRUE(WriteTwinFile(taken, "Velmora's", true));
    EXPECT_EQ(ReadTextFile(taken), "Velmora's");
    // The two files listed above and Taken.m3u; neither the refused write nor the one that went
    // through leaves a file of its own.
    EXPECT_EQ(ListNames().size(), 3u) << "nothing of ours is left";
}

}  // namespace
