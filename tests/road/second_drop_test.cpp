// A folder dropped again: each WMA whose MP3 beside it is already what a
// conversion would make is left alone, every other one converted again.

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

// The real header of a WMA that declares 10 s of audio, then the fake
// converter's steps: it notes each run, then writes 10 s.
std::string TenSecondWma(const std::string& notes) {
    std::string header = asf_fixture::FileStart().substr(0, asf_fixture::kHeaderSize);
    const std::uint64_t prerollMs =
        asf_fixture::ReadLittleEndian(header, asf_fixture::kFilePropertiesAt + 80, 8);
    asf_fixture::WriteLittleEndian(header, asf_fixture::kFilePropertiesAt + 64, 8,
                                   (10000 + prerollMs) * 10000);
    return header + "\nnote converted " + notes +
           "\nout   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
           "out size= 9kB time=00:00:10.00 bitrate\\r\\n\n";
}

class SecondDrop : public FakeConverterTest {
protected:
    void SetUp() override {
        FakeConverterTest::SetUp();
        for (const wchar_t* name : {L"1", L"2"}) {
            files_.push_back(scratch_ / (std::wstring(name) + L".wma"));
            WriteTextFile(files_.back(), TenSecondWma(Utf8(name)));
        }
    }

    BatchResult Drop(const std::vector<bool>& inFolder = {true, true}) {
        DeleteFileW((scratch_ / L"notes.txt").c_str());
        RecordingBatchDisplay display;
        BatchResult result = ConvertBatch(files_, display, ConverterSlots::Fixed(2), inFolder);
        captions_ = display.Only("finished");
        return result;
    }
    std::string Converted() const { return ReadTextFile(scratch_ / L"notes.txt"); }
    std::wstring Mp3(size_t i) const { return files_[i].substr(0, files_[i].size() - 4) + L".mp3"; }

    std::vector<std::wstring> files_;
    std::vector<std::string> captions_;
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
    EXPECT_EQ(report.Text(), "이미 변환된 파일 2개는 건너뛰었습니다");
}

TEST_F(SecondDrop, WhatChangedSinceIsConvertedAgain) {
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"the WMA was written since",
         [this] {
             const ScopedHandle wma(CreateFileW(files_[0].c_str(), FILE_WRITE_ATTRIBUTES,
                                                FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                                nullptr));
             FILETIME written;
             GetFileTime(wma.Get(), nullptr, nullptr, &written);
             ULARGE_INTEGER ticks = {{written.dwLowDateTime, written.dwHighDateTime}};
             ticks.QuadPart += 10ull * 10000000ull;  // ten seconds later
             written = {ticks.LowPart, ticks.HighPart};
             SetFileTime(wma.Get(), nullptr, nullptr, &written);
         }},
        {"the MP3 lost its stamp",
         [this] { WriteTextFile(Mp3(0), AudioOf(ReadTextFile(Mp3(0)))); }},
        {"the MP3 was cut",
         [this] {
             const std::string mp3 = ReadTextFile(Mp3(0));
             WriteTextFile(Mp3(0), mp3.substr(0, mp3.size() / 2));
         }},
        {"the MP3 is whole in its frames, its stamp kept, but shorter than the WMA",
         [this] {
             const std::string mp3 = ReadTextFile(Mp3(0));
             const std::string tag = mp3.substr(0, mp3.size() - AudioOf(mp3).size());
             WriteTextFile(Mp3(0), tag + FakeMp3(5));
         }},
        {"the MP3 was made by another recipe",
         [this] {
             TagLib::MPEG::File mp3(Mp3(0).c_str());
             TagLib::ID3v2::Tag* tag = mp3.ID3v2Tag();
             for (TagLib::ID3v2::Frame* frame : tag->frameList("PRIV")) {
                 auto* stamp = dynamic_cast<TagLib::ID3v2::PrivateFrame*>(frame);
                 if (stamp == nullptr || stamp->owner() != kStampOwner) continue;
                 TagLib::ByteVector data = stamp->data();
                 data[0] = static_cast<char>(data[0] + 1);
                 stamp->setData(data);
             }
             mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3);
         }},
    };
    for (const auto& c : changes) {
        ASSERT_EQ(Kinds(Drop()).size(), 2u);
        c.change();
        EXPECT_EQ(Kinds(Drop()), (std::vector<Kind>{Kind::Whole, Kind::Skipped})) << c.what;
        EXPECT_EQ(Converted(), "converted 1\n") << c.what;
        EXPECT_EQ(AudioOf(ReadTextFile(Mp3(0))), FakeMp3(10)) << c.what;
    }
}

TEST_F(SecondDrop, AFileDroppedOrPickedByItselfIsAlwaysConverted) {
    Drop();
    EXPECT_EQ(Kinds(Drop({false, true})), (std::vector<Kind>{Kind::Whole, Kind::Skipped}));
    EXPECT_EQ(Converted(), "converted 1\n");
    EXPECT_EQ(Kinds(Drop({})), (std::vector<Kind>{Kind::Whole, Kind::Whole}));
}

}  // namespace
