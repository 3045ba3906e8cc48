// The sweep of what killed runs left, everywhere a drop reached: every folder
// the drop listed is swept, also one whose WMAs are all converted already or
// that holds none; a marker of the earlier way that holds anything is shown,
// not deleted; and a link at one of our names is never followed.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch/recording_batch_display.h"
#include "batch/window_drop.h"
#include "dropped_files.h"
#include "file_messages.h"
#include "input_files.h"
#include "leftover_names.h"
#include "path_text.h"
#include "win32/ended_process.h"
#include "win32/expected_environment.h"
#include "win32/fake_converter_test.h"
#include "win32/fake_mp3.h"

namespace {

constexpr char kWholeRun[] =
    "out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
    "out size= 9kB time=00:00:10.01 bitrate\\r\\n\n";

bool IsHidden(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

void WriteHidden(const std::wstring& path, const std::string& content) {
    WriteTextFile(path, content);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

class Sweep : public FakeConverterTest {
protected:
    // A drop of these paths, as the window converts it.
    BatchResult Drop(const std::vector<std::wstring>& paths) {
        RecordingBatchDisplay display;
        DroppedFiles dropped;
        BatchResult result =
            DropAsTheWindowDoes(paths, display, ConverterSlots::Fixed(2), &dropped);
        report_ = MakeBatchReport(result.files, dropped.leftOut, result.notices);
        return result;
    }

    std::wstring Folder(const std::wstring& name) {
        const std::wstring folder = scratch_ / name;
        CreateDirectoryW(folder.c_str(), nullptr);
        return folder;
    }

    BatchReport report_;
};

TEST_F(Sweep, EveryFolderOfADropIsSweptAlsoWhereNothingIsConverted) {
    const EndedProcess killed;
    ASSERT_NE(killed.Id(), 0u);
    const std::wstring album = Folder(L"Album");
    const std::wstring empty = Folder(L"Empty");
    WriteTextFile(album + L"\\1.wma", FakeWma(kWholeRun));
    ASSERT_EQ(Drop({scratch_.Path()}).files.size(), 1u);

    // Then a killed run of the earlier way and one of this one left their
    // files in both folders.
    const std::wstring fragment = album + L"\\" + OwnFileName(killed.Id(), 0x1234abcdull);
    const std::wstring oldMp3 = album + L"\\~velmora-0123456789abcdef.mp3";
    const std::wstring emptyFragment = empty + L"\\" + OwnFileName(killed.Id(), 0x5678ull);
    const std::wstring marker = empty + L"\\~velmora-fedcba9876543210.none";
    WriteTextFile(fragment, "fake mp3fragment");
    WriteHidden(oldMp3, "an old MP3 kept hidden");
    WriteTextFile(emptyFragment, "");
    WriteHidden(marker, "");

    const BatchResult again = Drop({scratch_.Path()});
    ASSERT_EQ(again.files.size(), 1u);
    EXPECT_EQ(again.files[0].kind, FileOutcome::Kind::Skipped) << "already converted";
    EXPECT_FALSE(FileExists(fragment));
    EXPECT_FALSE(FileExists(emptyFragment)) << "a folder without a WMA is swept too";
    EXPECT_FALSE(FileExists(marker));
    EXPECT_EQ(ReadTextFile(oldMp3), "an old MP3 kept hidden");
    EXPECT_FALSE(IsHidden(oldMp3));
    EXPECT_EQ(again.notices, std::vector<std::string>{EarlierLeftoverNotice(oldMp3)})
        << "named by its path: no file of the batch is beside it in the report";
    EXPECT_EQ(report_.icon, BatchReport::Icon::Information);
    EXPECT_EQ(report_.Text(),
              "이미 변환된 파일 1개는 건너뛰었습니다.\n" + EarlierLeftoverNotice(oldMp3));

    // A drop of a folder that holds no WMA at all.
    WriteTextFile(emptyFragment, "fake mp3fragment");
    const BatchResult none = Drop({empty});
    EXPECT_TRUE(none.files.empty());
    EXPECT_FALSE(FileExists(emptyFragment));
    EXPECT_EQ(NamesIn(empty), std::vector<std::wstring>{});
}

TEST_F(Sweep, MarkerThatHoldsAnythingIsShownAndKept) {
    const std::wstring folder = Folder(L"Album");
    const std::wstring filled = folder + L"\\~velmora-0123456789abcdef.none";
    const std::wstring emptied = folder + L"\\~velmora-0123456789abcdef-1.none";
    const std::wstring shownBefore = folder + L"\\~velmora-fedcba9876543210.none";
    const std::string audio = FakeMp3(1);
    WriteHidden(filled, audio);
    WriteHidden(emptied, "");
    WriteTextFile(shownBefore, "shown by an earlier sweep");
    WriteTextFile(folder + L"\\1.wma", FakeWma(kWholeRun));

    const BatchResult result = Drop({folder});
    EXPECT_EQ(ReadTextFile(filled), audio) << "never deleted";
    EXPECT_FALSE(IsHidden(filled));
    EXPECT_FALSE(FileExists(emptied)) << "an empty marker is what it was made as";
    EXPECT_EQ(ReadTextFile(shownBefore), "shown by an earlier sweep");
    EXPECT_EQ(result.notices,
              std::vector<std::string>{EarlierLeftoverNotice(filled, EarlierLeftover::Marker)})
        << "named once, the one made visible";
    EXPECT_TRUE(Drop({folder}).notices.empty()) << "the next drop has nothing more to say";

    // A file picked by itself: its folder is swept as it starts, and the
    // notice goes with it.
    const std::wstring picked = Folder(L"Picked");
    const std::wstring pickedMarker = picked + L"\\~velmora-0123456789abcdef.none";
    WriteHidden(pickedMarker, audio);
    WriteTextFile(picked + L"\\2.wma", FakeWma(kWholeRun));
    RecordingBatchDisplay display;
    const FileOutcome outcome = ConvertOne(picked + L"\\2.wma", display);
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole);
    EXPECT_EQ(outcome.notice,
              EarlierLeftoverNotice(FileNameOf(pickedMarker), EarlierLeftover::Marker));
    EXPECT_EQ(ReadTextFile(pickedMarker), audio);
}

// Links at our names, which the host made (road_tests.sh): under Wine 8,
// CreateSymbolicLinkW reports success and makes nothing. There a Linux
// symbolic link to a folder lists as a reparse point; one to a file lists as
// the file it leads to, and every call on its name acts on that file.
TEST_F(Sweep, LinkAtOneOfOurNamesIsNeverFollowed) {
    const std::wstring links = ExpectedEnvironment::Variable(L"VELMORA_LINKED_LEFTOVERS");
    const std::wstring targets = ExpectedEnvironment::Variable(L"VELMORA_LINK_TARGETS");
    if (links.empty()) GTEST_SKIP() << "no links at our names were made for this run";
    const EndedProcess killed;
    ASSERT_NE(killed.Id(), 0u);
    // The user's files the links lead to: the two that a sweep following
    // links would show or delete are hidden, as the earlier way's were.
    SetFileAttributesW((targets + L"\\old.mp3").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW((targets + L"\\empty").c_str(), FILE_ATTRIBUTE_HIDDEN);
    const std::vector<std::wstring> linkNames = NamesIn(links);
    ASSERT_EQ(linkNames.size(), 4u);
    // A real leftover beside them, to show that the folder was swept.
    const std::wstring fragment = links + L"\\" + OwnFileName(killed.Id(), 0x42ull);
    WriteTextFile(fragment, "fake mp3fragment");

    const BatchResult result = Drop({links});
    EXPECT_FALSE(FileExists(fragment));
    EXPECT_EQ(NamesIn(links), linkNames) << "every link is where it was";
    EXPECT_EQ(ReadTextFile(targets + L"\\song.mp3"), "the user's song");
    EXPECT_EQ(ReadTextFile(targets + L"\\old.mp3"), "the user's old MP3");
    EXPECT_TRUE(IsHidden(targets + L"\\old.mp3"));
    EXPECT_TRUE(FileExists(targets + L"\\empty"));
    EXPECT_TRUE(IsHidden(targets + L"\\empty"));
    EXPECT_TRUE(FileExists(targets + L"\\folder"));
    EXPECT_TRUE(result.notices.empty());
}

}  // namespace
