// A folder dropped again: each WMA whose MP3 beside it is already what a
// conversion would make is left alone; what is done with the others depends
// on whose the MP3 is and what changed in the WMA.

#include <gtest/gtest.h>

#include <windows.h>

#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/privateframe.h>

#include <functional>
#include <string>
#include <vector>

#include "conversion/asf_fixture.h"
#include "batch/recording_batch_display.h"
#include "scoped_handle.h"
#include "stamp_frame.h"
#include "win32/fake_converter_test.h"
#include "win32/fake_mp3.h"

namespace {

// The real header of a WMA that declares 10 s of audio, then a Data Object
// holding the fake converter's steps: it notes each run, then writes 10 s.
// audio: what tells this WMA's audio from another's.
std::string TenSecondWma(const std::string& notes, const std::string& audio = "a") {
    std::string header = asf_fixture::FileStart().substr(0, asf_fixture::kHeaderSize);
    const std::uint64_t prerollMs =
        asf_fixture::ReadLittleEndian(header, asf_fixture::kFilePropertiesAt + 80, 8);
    asf_fixture::WriteLittleEndian(header, asf_fixture::kFilePropertiesAt + 64, 8,
                                   (10000 + prerollMs) * 10000);
    std::string steps = "\nnote converted " + notes + " " + audio +
                        "\nout   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
                        "out size= 9kB time=00:00:10.00 bitrate\\r\\n\n";
    // The object's size stays on the header's line for the fake converter.
    while (std::string(asf_fixture::LittleEndian(8, 24 + steps.size())).find('\n') !=
           std::string::npos)
        steps += ' ';
    return header +
           std::string("\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16) +
           asf_fixture::LittleEndian(8, 24 + steps.size()) + steps;
}

// Moves the file's last-write time ten seconds on, as a later write does.
void WrittenLater(const std::wstring& path) {
    const ScopedHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME written;
    GetFileTime(file.Get(), nullptr, nullptr, &written);
    ULARGE_INTEGER ticks = {{written.dwLowDateTime, written.dwHighDateTime}};
    ticks.QuadPart += 10ull * 10000000ull;
    written = {ticks.LowPart, ticks.HighPart};
    SetFileTime(file.Get(), nullptr, nullptr, &written);
}

// The MP3's stamp, edited by the function, saved as a tag editor saves.
void EditStamp(const std::wstring& mp3Path, const std::function<void(TagLib::ByteVector&)>& edit) {
    TagLib::MPEG::File mp3(mp3Path.c_str());
    TagLib::ID3v2::Tag* tag = mp3.ID3v2Tag();
    for (TagLib::ID3v2::Frame* frame : tag->frameList("PRIV")) {
        auto* stamp = dynamic_cast<TagLib::ID3v2::PrivateFrame*>(frame);
        if (stamp == nullptr || stamp->owner() != kStampOwner) continue;
        TagLib::ByteVector data = stamp->data();
        edit(data);
        stamp->setData(data);
    }
    mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3);
}

using ReplaceAnswer = BatchDisplay::ReplaceAnswer;

class SecondDrop : public FakeConverterTest {
protected:
    void SetUp() override {
        FakeConverterTest::SetUp();
        for (const wchar_t* name : {L"1", L"2"}) {
            files_.push_back(scratch_ / (std::wstring(name) + L".wma"));
            WriteTextFile(files_.back(), TenSecondWma(Utf8(name)));
        }
    }

    BatchResult Drop(const std::vector<bool>& inFolder = {true, true},
                     ReplaceAnswer answer = ReplaceAnswer::Skip) {
        DeleteFileW((scratch_ / L"notes.txt").c_str());
        RecordingBatchDisplay display;
        display.replaceAnswer = answer;
        BatchResult result = ConvertBatch(files_, display, ConverterSlots::Fixed(2), inFolder);
        captions_ = display.Only("finished");
        asked_ = display.asked;
        return result;
    }
    std::string Converted() const { return ReadTextFile(scratch_ / L"notes.txt"); }
    std::wstring Mp3(size_t i) const { return files_[i].substr(0, files_[i].size() - 4) + L".mp3"; }

    std::vector<std::wstring> files_;
    std::vector<std::string> captions_;
    std::vector<std::vector<std::wstring>> asked_;
};

std::vector<FileOutcome::Kind> Kinds(const BatchResult& result) {
    std::vector<FileOutcome::Kind> kinds;
    for (const FileOutcome& file : result.files) kinds.push_back(file.kind);
    return kinds;
}

using Kind = FileOutcome::Kind;

TEST_F(SecondDrop, AnUnchangedFolderIsLeftAloneAndSaysSoOnce) {
    ASSERT_EQ(Kinds(Drop()), (std::vector<Kind>{Kind::Whole, Kind::Whole}));
    const std::string first = ReadTextFile(Mp3(0));

    const BatchResult again = Drop();
    EXPECT_EQ(Kinds(again), (std::vector<Kind>{Kind::Skipped, Kind::Skipped}));
    EXPECT_EQ(Converted(), "") << "no converter was started";
    EXPECT_EQ(ReadTextFile(Mp3(0)), first) << "the MP3 is as it was";
    EXPECT_TRUE(captions_.empty()) << "skipped files count in no caption";
    const BatchReport report = MakeBatchReport(again.files, {});
    EXPECT_EQ(report.icon, BatchReport::Icon::Information);
    EXPECT_EQ(report.Text(), "이미 변환된 파일 2개는 건너뛰었습니다.");
}

// Whose the MP3 is, against what changed in its WMA since: an MP3 of
// Velmora's that nobody changed is replaced or retagged unasked; the user's
// (no stamp, or edited since) is left alone, or asked about before it is
// replaced.
TEST_F(SecondDrop, WhatADropDoesDependsOnWhoseTheMp3IsAndWhatChanged) {
    enum class Done { Skipped, Retagged, Converted, Asked, KeptAlone };
    const struct {
        const char* mp3;
        std::function<void(const std::wstring&)> change;
    } mp3s[] = {
        {"as Velmora left it", [](const std::wstring&) {}},
        {"without a stamp", [](const std::wstring& mp3) { WriteTextFile(mp3, FakeMp3(10)); }},
        {"its tag edited, the stamp kept",
         [](const std::wstring& mp3) {
             TagLib::MPEG::File file(mp3.c_str());
             file.ID3v2Tag()->setTitle("고친 제목");
             file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3);
         }},
        {"its stamp dropped by an editor",
         [](const std::wstring& mp3) {
             TagLib::MPEG::File file(mp3.c_str());
             file.ID3v2Tag()->removeFrames("PRIV");
             file.ID3v2Tag()->setTitle("제목");
             file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3);
         }},
        {"its audio changed",
         [](const std::wstring& mp3) { WriteTextFile(mp3, ReadTextFile(mp3) + FakeMp3(0.1)); }},
        {"of the earlier stamp",
         [](const std::wstring& mp3) {
             EditStamp(mp3, [](TagLib::ByteVector& data) { data.resize(20); });
         }},
    };
    const struct {
        const char* wma;
        std::function<void(const std::wstring&)> change;
    } wmas[] = {
        {"unchanged", [](const std::wstring&) {}},
        {"changed in its header", [](const std::wstring& wma) { WrittenLater(wma); }},
        {"changed in its audio",
         [](const std::wstring& wma) {
             WriteTextFile(wma, TenSecondWma("1", "b"));
             WrittenLater(wma);
         }},
    };
    using D = Done;
    // By the MP3 (rows) and the WMA (columns).
    const Done expected[6][3] = {
        {D::Skipped, D::Retagged, D::Converted}, {D::Asked, D::Asked, D::Asked},
        {D::Skipped, D::KeptAlone, D::Asked},    {D::Asked, D::Asked, D::Asked},
        {D::Skipped, D::KeptAlone, D::Asked},    {D::Skipped, D::Converted, D::Converted},
    };
    for (size_t row = 0; row < std::size(mp3s); ++row) {
        for (size_t column = 0; column < std::size(wmas); ++column) {
            const std::string what = std::string(mp3s[row].mp3) + ", the WMA " + wmas[column].wma;
            WriteTextFile(files_[0], TenSecondWma("1"));
            DeleteFileW(Mp3(0).c_str());
            ASSERT_EQ(Kinds(Drop()).front(), Kind::Whole) << what;
            mp3s[row].change(Mp3(0));
            wmas[column].change(files_[0]);
            const std::string before = ReadTextFile(Mp3(0));

            const Kind kind = Drop().files.front().kind;
            const std::string after = ReadTextFile(Mp3(0));
            switch (expected[row][column]) {
                case Done::Skipped:
                case Done::KeptAlone:
                case Done::Asked:
                    EXPECT_EQ(kind, expected[row][column] == Done::Skipped ? Kind::Skipped
                                                                           : Kind::KeptUsers)
                        << what;
                    EXPECT_EQ(Converted().find("converted 1"), std::string::npos) << what;
                    EXPECT_TRUE(after == before) << what << ": the MP3 is as it was";
                    EXPECT_EQ(asked_.size(), expected[row][column] == Done::Asked ? 1u : 0u)
                        << what;
                    break;
                case Done::Retagged:
                    EXPECT_EQ(kind, Kind::Retagged) << what;
                    EXPECT_EQ(Converted().find("converted 1"), std::string::npos) << what;
                    EXPECT_EQ(AudioOf(after), AudioOf(before)) << what << ": the audio kept";
                    EXPECT_TRUE(asked_.empty()) << what;
                    // Its stamp is now the WMA's: a third drop leaves it alone.
                    EXPECT_EQ(Drop().files.front().kind, Kind::Skipped) << what;
                    break;
                case Done::Converted:
                    EXPECT_EQ(kind, Kind::Whole) << what;
                    EXPECT_NE(Converted().find("converted 1"), std::string::npos) << what;
                    EXPECT_EQ(AudioOf(after), FakeMp3(10)) << what;
                    EXPECT_TRUE(asked_.empty()) << what;
                    break;
            }
            if (expected[row][column] == Done::Asked) {
                // The same drop answered with "바꾸기" converts it.
                mp3s[row].change(Mp3(0));
                EXPECT_EQ(Drop({true, true}, ReplaceAnswer::Replace).files.front().kind,
                          Kind::Whole)
                    << what;
                EXPECT_EQ(AudioOf(ReadTextFile(Mp3(0))), FakeMp3(10)) << what;
            }
        }
    }
}

// One question for the whole batch, naming the user's MP3s; "취소" converts
// nothing at all, "건너뛰기" leaves those MP3s and their WMAs alone and
// converts the rest, and says so in one line.
TEST_F(SecondDrop, TheUsersMp3sAreAskedAboutOnceBeforeAnythingStarts) {
    files_.push_back(scratch_ / L"3.wma");
    WriteTextFile(files_.back(), TenSecondWma("3"));
    for (size_t i : {0u, 2u}) WriteTextFile(Mp3(i), "a 320 kbit/s rip of the user's");
    const std::vector<bool> picked = {false, false, false};

    BatchResult result = Drop(picked, ReplaceAnswer::Cancel);
    EXPECT_TRUE(result.stoppedByUser);
    EXPECT_TRUE(result.files.empty());
    EXPECT_EQ(Converted(), "") << "no converter was started";
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0], (std::vector<std::wstring>{L"1.mp3", L"3.mp3"}));
    EXPECT_FALSE(FileExists(Mp3(1)));

    result = Drop(picked, ReplaceAnswer::Skip);
    EXPECT_EQ(Kinds(result), (std::vector<Kind>{Kind::KeptUsers, Kind::Whole, Kind::KeptUsers}));
    EXPECT_EQ(Converted(), "converted 2 a\n");
    for (size_t i : {0u, 2u}) EXPECT_EQ(ReadTextFile(Mp3(i)), "a 320 kbit/s rip of the user's");
    EXPECT_EQ(MakeBatchReport(result.files, {}).icon, BatchReport::Icon::None)
        << "all the rest went well";
    EXPECT_EQ(MakeBatchReport({result.files[0], result.files[2]}, {}).Text(),
              "Velmora가 만들지 않은 기존 MP3 2개는 그대로 두었습니다.");

    // Velmora's own MP3 of the second file is replaced unasked.
    result = Drop(picked, ReplaceAnswer::Replace);
    EXPECT_EQ(Kinds(result), (std::vector<Kind>{Kind::Whole, Kind::Whole, Kind::Whole}));
    EXPECT_EQ(asked_[0], (std::vector<std::wstring>{L"1.mp3", L"3.mp3"}));
    for (size_t i : {0u, 1u, 2u}) EXPECT_EQ(AudioOf(ReadTextFile(Mp3(i))), FakeMp3(10));
}

// An MP3 of Velmora's that holds less than its WMA declares, whole in its
// frames (a cut result kept where no MP3 stood), is made again.
TEST_F(SecondDrop, VelmorasShortMp3IsMadeAgain) {
    std::string wma = TenSecondWma("1");
    wma.replace(wma.find("mp3 10"), 6, "mp3 5 ");
    WriteTextFile(files_[0], wma);
    ASSERT_EQ(Kinds(Drop()).front(), Kind::Partial);
    EXPECT_EQ(AudioOf(ReadTextFile(Mp3(0))), FakeMp3(5));
    EXPECT_EQ(Kinds(Drop()).front(), Kind::Partial) << "converted again";
    EXPECT_NE(Converted().find("converted 1"), std::string::npos);
    EXPECT_TRUE(asked_.empty()) << "its own MP3 is not asked about";
}

TEST_F(SecondDrop, AFileDroppedOrPickedByItselfIsAlwaysConverted) {
    Drop();
    EXPECT_EQ(Kinds(Drop({false, true})), (std::vector<Kind>{Kind::Whole, Kind::Skipped}));
    EXPECT_EQ(Converted(), "converted 1 a\n");
    EXPECT_EQ(Kinds(Drop({})), (std::vector<Kind>{Kind::Whole, Kind::Whole}));
}

}  // namespace
