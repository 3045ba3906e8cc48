// What a run is told it did when the files changed under it: the WMA
// replaced or written while it converted, the old MP3 made read-only
// meanwhile, a failure on a disk with room to spare whatever the header
// declares, a result too short to keep, an input too large for the tag
// library. Each against the files on disk after it.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch/recording_batch_display.h"
#include "conversion/asf_fixture.h"
#include "converter_contract.h"
#include "file_by_handle.h"
#include "file_messages.h"
#include "leftover_names.h"
#include "scoped_handle.h"
#include "win32/fake_converter_test.h"
#include "win32/fake_mp3.h"

namespace {

constexpr char kOldMp3[] = "the user's old MP3";
constexpr char kTenSeconds[] = "out   Duration: 00:00:10.00, start: 0\\r\\n\n";
constexpr char kWholeTenSeconds[] = "mp3 10\nout size= 9kB time=00:00:10.01 bitrate\\r\\n\n";

// The real header of a WMA that declares that play time, cut to its header
// alone: a file far shorter than its header says, as a damaged one is.
std::string HeaderDeclaring(std::uint64_t playMs) {
    std::string header = asf_fixture::FileStart().substr(0, asf_fixture::kHeaderSize);
    const std::uint64_t prerollMs =
        asf_fixture::ReadLittleEndian(header, asf_fixture::kFilePropertiesAt + 80, 8);
    asf_fixture::WriteLittleEndian(header, asf_fixture::kFilePropertiesAt + 64, 8,
                                   (playMs + prerollMs) * 10000);
    return header + "\n";
}

class Verdict : public FakeConverterTest {
protected:
    // A WMA of that name holding those bytes (a fake one: FakeWma).
    std::wstring Wma(const std::string& bytes, const std::wstring& name = L"song") {
        const std::wstring path = scratch_ / (name + L".wma");
        WriteTextFile(path, bytes);
        return path;
    }
    std::wstring Mp3(const std::wstring& name = L"song") const {
        return scratch_ / (name + L".mp3");
    }

    FileOutcome Convert(const std::wstring& input) { return ConvertOne(input, display_); }

    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names = scratch_.Names();
        std::sort(names.begin(), names.end());
        return names;
    }
    // The song's WMA, and its MP3 where one is meant to be there.
    static std::vector<std::wstring> SongFiles(bool mp3) {
        return mp3 ? std::vector<std::wstring>{L"song.mp3", L"song.wma"}
                   : std::vector<std::wstring>{L"song.wma"};
    }

    void TearDown() override {
        for (const std::wstring& name : scratch_.Names())
            SetFileAttributesW((scratch_ / name).c_str(), FILE_ATTRIBUTE_NORMAL);
        FakeConverterTest::TearDown();
    }

    RecordingBatchDisplay display_;
};

FileFacts FactsAt(const std::wstring& path) {
    FileFacts facts;
    ReadFileFactsAt(path, facts);
    return facts;
}

// The converter reads its input, then the input is written or replaced
// before the tag is read from it: the MP3 would hold one file's audio and
// another's tags.
TEST_F(Verdict, WmaChangedDuringItsRunReplacesNothing) {
    const struct {
        const char* what;
        const char* step;
    } changes[] = {
        {"written again, longer", "grow"},
        {"written again, as long as before", "retime"},
        {"replaced by a copy of itself", "renew"},
    };
    for (const auto& change : changes) {
        for (const bool oldMp3 : {true, false}) {
            const std::string label = std::string(change.what) + (oldMp3 ? ", an old MP3" : "");
            const std::wstring input = Wma(FakeWma(std::string(kTenSeconds) + "touch\n" +
                                                   change.step + "\n" + kWholeTenSeconds));
            if (oldMp3) WriteTextFile(Mp3(), kOldMp3);
            const FileFacts before = FactsAt(input);
            const FileOutcome outcome = Convert(input);
            const FileFacts after = FactsAt(input);
            EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << label;
            EXPECT_EQ(outcome.message, InputChangedMessage()) << label;
            if (oldMp3) {
                EXPECT_TRUE(ReadTextFile(Mp3()) == kOldMp3) << label;
            }
            EXPECT_EQ(Names(), SongFiles(oldMp3)) << label << ": our file is gone";
            if (std::string(change.step) == "renew") {
                // Only the file's identity tells this one.
                EXPECT_NE(after.index, before.index) << label;
                EXPECT_EQ(after.size, before.size) << label;
                EXPECT_EQ(after.lastWriteTime, before.lastWriteTime) << label;
            }
            DeleteFileW(input.c_str());
            DeleteFileW(Mp3().c_str());
        }
    }
}

TEST_F(Verdict, Mp3MadeReadOnlyDuringTheRunIsNotReplaced) {
    const std::wstring input = Wma(FakeWma(std::string(kTenSeconds) + "touch\nreadonly " +
                                           Utf8(Mp3()) + "\n" + kWholeTenSeconds));
    WriteTextFile(Mp3(), kOldMp3);
    const FileOutcome outcome = Convert(input);
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed);
    EXPECT_EQ(outcome.message, ReadOnlyOutputMessage());
    EXPECT_TRUE(ReadTextFile(Mp3()) == kOldMp3);
    EXPECT_NE(GetFileAttributesW(Mp3().c_str()) & FILE_ATTRIBUTE_READONLY, 0u) << "as it was";
    EXPECT_EQ(Names(), SongFiles(true)) << "our file is gone";
}

// A damaged header may declare any length; a disk with room to spare is
// not full because the MP3 of that length would not fit on it.
TEST_F(Verdict, DiskIsFullOnlyWhenItIs) {
    constexpr std::uint64_t kHundredThousandHours = 100000ull * 3600 * 1000;
    const std::string failing =
        "touch\nappend partial\nerr [asf @ 0123abcd] Invalid data found when processing "
        "input\\r\\n\nexit 1\n";
    const FileOutcome plain = Convert(Wma(FakeWma(failing), L"plain"));
    ASSERT_EQ(plain.kind, FileOutcome::Kind::Failed);
    ASSERT_NE(plain.message, DiskFullMessage());

    const FileOutcome failed = Convert(Wma(HeaderDeclaring(kHundredThousandHours) + failing));
    EXPECT_EQ(failed.kind, FileOutcome::Kind::Failed);
    EXPECT_EQ(failed.message, plain.message) << "the converter's own reason";
    EXPECT_FALSE(FileExists(Mp3()));

    // Ten seconds of it came through, and the converter ended as if all had.
    const FileOutcome cut =
        Convert(Wma(HeaderDeclaring(kHundredThousandHours) + "touch\nmp3 10\n", L"cut"));
    EXPECT_EQ(cut.kind, FileOutcome::Kind::Partial) << cut.message;
    EXPECT_NE(cut.message.find("원본 파일이 잘렸거나 손상되었을 수 있습니다"), std::string::npos)
        << cut.message;
    EXPECT_EQ(AudioOf(ReadTextFile(Mp3(L"cut"))), FakeMp3(10)) << "kept, as no MP3 stood";
}

TEST_F(Verdict, PartialResultUnderASecondIsNotKept) {
    const std::string threeMinutes =
        "out   Duration: 00:03:00.00, start: 0.000000, bitrate: 128 kb/s\\r\\n\n";
    const struct {
        const char* what;
        std::string input;
        double seconds;
        bool oldMp3;
        bool kept;
    } cases[] = {
        {"cut, half a second", HeaderDeclaring(180000) + "touch\nmp3 0.5\n", 0.5, false, false},
        {"short, half a second", FakeWma(threeMinutes + "touch\nmp3 0.5\n"), 0.5, false, false},
        {"cut, a second and a half", HeaderDeclaring(180000) + "touch\nmp3 1.5\n", 1.5, false,
         true},
        {"cut, half a second beside an old MP3", HeaderDeclaring(180000) + "touch\nmp3 0.5\n", 0.5,
         true, false},
    };
    for (const auto& c : cases) {
        const std::wstring input = Wma(c.input);
        if (c.oldMp3) WriteTextFile(Mp3(), kOldMp3);
        const FileOutcome outcome = Convert(input);
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Partial) << c.what;
        const bool toldNotKept =
            outcome.message.find("\n변환된 부분이 1초도 되지 않아 MP3를 남기지 않았습니다") !=
            std::string::npos;
        EXPECT_EQ(toldNotKept, !c.kept && !c.oldMp3) << c.what << ": " << outcome.message;
        if (c.oldMp3) {
            EXPECT_TRUE(ReadTextFile(Mp3()) == kOldMp3) << c.what;
        } else if (c.kept) {
            EXPECT_EQ(AudioOf(ReadTextFile(Mp3())), FakeMp3(c.seconds)) << c.what;
        }
        EXPECT_EQ(Names(), SongFiles(c.kept || c.oldMp3)) << c.what;
        DeleteFileW(input.c_str());
        DeleteFileW(Mp3().c_str());
    }
}

// A sparse file: the fake WMA's header at its start, one byte at its end.
std::wstring SparseWma(const std::wstring& path, const std::string& start, std::uint64_t size) {
    WriteTextFile(path, start);
    const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER last;
    last.QuadPart = static_cast<LONGLONG>(size - 1);
    DWORD written = 0;
    if (file && SetFilePointerEx(file.Get(), last, nullptr, FILE_BEGIN))
        WriteFile(file.Get(), "\n", 1, &written, nullptr);
    return path;
}

// The tag library reads files of up to 2 GB less a byte.
TEST_F(Verdict, WmaOf2GBOrMoreIsRefusedBeforeItsConverterStarts) {
    const std::wstring pidFile = scratch_ / L"pid";
    const struct {
        std::uint64_t size;
        bool refused;
    } cases[] = {{0x80000000ull, true}, {0x7FFFFFFFull, false}};
    for (const auto& c : cases) {
        const std::wstring input = SparseWma(
            scratch_ / L"song.wma",
            FakeWma("pidfile " + Utf8(pidFile) + "\n" + kTenSeconds + "touch\n" + kWholeTenSeconds),
            c.size);
        ASSERT_EQ(FactsAt(input).size, c.size);
        const FileOutcome outcome = Convert(input);
        if (c.refused) {
            EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << c.size;
            EXPECT_EQ(outcome.message, InputTooLargeMessage()) << c.size;
            EXPECT_FALSE(FileExists(pidFile)) << "the converter was started";
        } else {
            EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole) << c.size << ": " << outcome.message;
        }
        DeleteFileW(pidFile.c_str());
        EXPECT_EQ(Names(), SongFiles(!c.refused)) << c.size;
        DeleteFileW(input.c_str());
        DeleteFileW(Mp3().c_str());
    }
}

}  // namespace
