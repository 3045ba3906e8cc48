// Each path names exactly the file that was listed or dropped: a folder whose
// name ends in a dot or a blank, as network shares and other systems make
// them, is not the folder beside it without them; and a folder's path joined
// with a name gets the form its whole length needs.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "batch/recording_batch_display.h"
#include "batch/window_drop.h"
#include "leftover_names.h"
#include "win32/ended_process.h"
#include "win32/fake_converter_test.h"
#include "win32/fake_mp3.h"

namespace {

constexpr char kWholeRun[] =
    "note converted\nout   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
    "out size= 9kB time=00:00:10.01 bitrate\\r\\n\n";
constexpr char kNeighboursMp3[] = "the neighbour's own MP3";

class ListedNames : public FakeConverterTest {
protected:
    BatchResult Drop(const std::vector<std::wstring>& paths) {
        RecordingBatchDisplay display;
        display.replaceAnswer = BatchDisplay::ReplaceAnswer::Skip;
        return DropAsTheWindowDoes(paths, display, ConverterSlots::Fixed(2));
    }
};

TEST_F(ListedNames, AFolderEndingInADotOrABlankIsNotTheFolderBesideIt) {
    for (const wchar_t* odd : {L"앨범.", L"폴더 ", L"끝.. "}) {
        const std::wstring oddName = odd;
        const std::wstring plain =
            scratch_ / oddName.substr(0, oddName.find_last_not_of(L". ") + 1);
        const std::wstring oddFolder = scratch_ / oddName;
        ASSERT_TRUE(CreateDirectoryW(Literal(oddFolder).c_str(), nullptr)) << Utf8(oddFolder);
        ASSERT_TRUE(CreateDirectoryW(plain.c_str(), nullptr)) << Utf8(plain);
        WriteTextFile(Literal(oddFolder + L"\\1.wma"), FakeWma(kWholeRun));
        WriteTextFile(plain + L"\\1.wma", FakeWma(kWholeRun));
        WriteTextFile(plain + L"\\1.mp3", kNeighboursMp3);

        // The odd folder dropped by itself, as Explorer gives its name.
        BatchResult result = Drop({oddFolder});
        ASSERT_EQ(result.files.size(), 1u) << Utf8(oddFolder);
        EXPECT_EQ(result.files[0].kind, FileOutcome::Kind::Whole) << result.files[0].message;
        EXPECT_TRUE(AudioOf(ReadTextFile(Literal(oddFolder + L"\\1.mp3"))) == FakeMp3(10));
        EXPECT_EQ(ReadTextFile(plain + L"\\1.mp3"), kNeighboursMp3) << "byte for byte";
        EXPECT_EQ(ReadTextFile(plain + L"\\notes.txt"), "") << "the neighbour's WMA converted";

        // Their parent dropped: each converts into itself; the neighbour's own
        // MP3, which is the user's, is asked about and left.
        DeleteFileW(Literal(oddFolder + L"\\1.mp3").c_str());
        result = Drop({scratch_.Path()});
        EXPECT_TRUE(AudioOf(ReadTextFile(Literal(oddFolder + L"\\1.mp3"))) == FakeMp3(10))
            << Utf8(oddFolder);
        EXPECT_EQ(ReadTextFile(plain + L"\\1.mp3"), kNeighboursMp3);
        EXPECT_EQ(ReadTextFile(plain + L"\\notes.txt"), "");
        RemoveTreeLiterally(oddFolder);
        RemoveTreeLiterally(plain);
    }
}

// A folder of about 230 characters, under the length from which paths go
// to file calls in the extended form, holding names that take the whole
// path past 260: the MP3 is made beside its WMA, and what a killed run left
// there is swept.
TEST_F(ListedNames, NamesInAFolderNearTheLimitGetTheFormTheirLengthNeeds) {
    std::wstring folder = scratch_.Path();
    while (folder.size() < 225)
        folder += L"\\" + std::wstring(std::min<size_t>(40, 229 - folder.size()), L'f');
    ASSERT_LT(folder.size(), 248u);
    {
        std::wstring made = scratch_.Path();
        for (size_t at = made.size() + 1; at <= folder.size(); at = folder.find(L'\\', at) + 1) {
            const size_t end = folder.find(L'\\', at);
            made = folder.substr(0, end);
            CreateDirectoryW(made.c_str(), nullptr);
            if (end == std::wstring::npos) break;
        }
    }
    const std::wstring name(40, L's');
    const std::wstring wma = folder + L"\\" + name + L".wma";
    ASSERT_GT(wma.size(), 260u);
    WriteTextFile(Literal(wma), FakeWma(kWholeRun));
    const EndedProcess killed;
    ASSERT_NE(killed.Id(), 0u);
    const std::wstring leftover = folder + L"\\" + OwnFileName(killed.Id(), 0xabcdef12ull);
    ASSERT_GT(leftover.size(), 260u);
    WriteTextFile(Literal(leftover), "a killed run's fragment");

    const BatchResult result = Drop({folder});
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files[0].kind, FileOutcome::Kind::Whole) << result.files[0].message;
    EXPECT_TRUE(AudioOf(ReadTextFile(Literal(folder + L"\\" + name + L".mp3"))) == FakeMp3(10));
    EXPECT_EQ(GetFileAttributesW(Literal(leftover).c_str()), INVALID_FILE_ATTRIBUTES)
        << "the leftover swept";
    RemoveTreeLiterally(folder.substr(0, folder.find(L'\\', scratch_.Path().size() + 1)));
}

}  // namespace
