// Velmora.exe started with paths on its command line, as Explorer starts it
// for files dragged onto the program or sent to it: they are converted at
// once, once the window shows, as a drop of the same paths on the window.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "win32/fake_mp3.h"
#include "win32/fake_wma.h"
#include "win32/test_folders.h"
#include "window/installation.h"
#include "window/velmora_under_test.h"

namespace {

// A script that notes when it starts, so that the test can tell how often
// each file was converted, then writes a whole ten-second MP3.
std::string Song(const std::string& name, const std::string& before = "sleep 200\n") {
    return FakeWma("note start " + name + "\n" + before +
                   "out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
                   "out size= 9kB time=00:00:10.00 bitrate\\r\\n\n");
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A file, a folder, the same file twice and inside its folder, a relative
// path against a current folder that is not the program's, and a path that
// does not exist: every WMA once, then the report a drop would give.
TEST(CommandLine, PathsGivenToTheProgramConvertAtOnceAsADropOfThemWould) {
    Installation installation(Installation::Converter::Fake);
    const std::wstring album = installation.PathOf(L"앨범");
    ASSERT_TRUE(CreateDirectoryW(album.c_str(), nullptr));
    WriteTextFile(album + L"\\1.wma", Song("1"));
    WriteTextFile(album + L"\\2.wma", Song("2"));
    const std::wstring loose = installation.PathOf(L"따로 있는 노래.wma");
    WriteTextFile(loose, Song("loose"));
    ScratchFolder current;
    ASSERT_TRUE(CreateDirectoryW((current / L"상대").c_str(), nullptr));
    WriteTextFile(current / L"상대\\3.wma", Song("3"));
    const std::wstring missing = installation.PathOf(L"없는 노래.wma");

    VelmoraUnderTest velmora(installation.Program(),
                             {loose, L"상대\\3.wma", album, album + L"\\1.wma", loose, missing},
                             current.Path());
    const HWND box = velmora.FindMessageBox(30000);
    ASSERT_NE(box, nullptr) << "the path that does not exist is reported";
    const MessageBoxSeen seen = VelmoraUnderTest::Read(box);
    EXPECT_EQ(seen.icon, BoxIcon::Warning);
    const std::wstring head =
        L"4개 중 4개를 변환했습니다.\n파일이나 폴더를 열 수 없어 건너뛰었습니다: " + missing +
        L" (";
    EXPECT_EQ(seen.text.rfind(head, 0), 0u) << Utf8(seen.text);
    const std::wstring tail = L", 오류 코드 2).";
    EXPECT_TRUE(seen.text.size() > tail.size() &&
                seen.text.compare(seen.text.size() - tail.size(), tail.size(), tail) == 0)
        << Utf8(seen.text);
    VelmoraUnderTest::Dismiss(box);
    EXPECT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }));

    for (const std::wstring& mp3 :
         {album + L"\\1.mp3", album + L"\\2.mp3", installation.PathOf(L"따로 있는 노래.mp3"),
          current / L"상대\\3.mp3"}) {
        EXPECT_EQ(AudioOf(ReadTextFile(mp3)), FakeMp3(10)) << Utf8(mp3);
    }
    const std::string notes = ReadTextFile(album + L"\\notes.txt") +
                              ReadTextFile(installation.PathOf(L"notes.txt")) +
                              ReadTextFile(current / L"상대\\notes.txt");
    for (const char* name : {"1", "2", "loose", "3"})
        EXPECT_EQ(Count(notes, std::string("start ") + name + "\n"), 1) << name << ": " << notes;
}

// One file given alone: converted as one file dropped by itself, after the
// window has shown, with no box when it is whole and only its own message
// when it fails.
TEST(CommandLine, OneFileIsConvertedAsOneDroppedByItselfOnceTheWindowShows) {
    const struct {
        const char* what;
        bool fails;
        const wchar_t* message;  // none: no box at all
    } cases[] = {
        {"whole", false, nullptr},
        {"failing", true,
         L"WMA 파일이 아니거나 손상된 파일입니다\n(ffmpeg.exe: Invalid data found when "
         L"processing input)."},
    };
    for (const auto& c : cases) {
        Installation installation(Installation::Converter::Fake);
        const std::wstring input = installation.PathOf(L"노래.wma");
        WriteTextFile(input,
                      c.fails ? FakeWma("sleep 1500\ntouch\nerr " + EscapedForScript(Utf8(input)) +
                                        ": Invalid data found when processing input\\r\\n\n"
                                        "exit 1\n")
                              : Song("alone", "sleep 1500\n"));
        VelmoraUnderTest velmora(installation.Program(), {input});
        // The window found shown, the run still going.
        EXPECT_TRUE(IsWindowVisible(velmora.Form())) << c.what;
        EXPECT_TRUE(WaitUntil([&] { return !velmora.ButtonEnabled(); }, 1000))
            << c.what << ": the run starts after the window shows";
        if (c.message == nullptr) {
            ASSERT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); })) << c.what;
            EXPECT_EQ(velmora.FindMessageBox(1000), nullptr) << c.what << ": no box";
            EXPECT_EQ(AudioOf(ReadTextFile(Mp3Of(input))), FakeMp3(10)) << c.what;
        } else {
            const HWND box = velmora.FindMessageBox(20000);
            ASSERT_NE(box, nullptr) << c.what;
            const MessageBoxSeen seen = VelmoraUnderTest::Read(box);
            EXPECT_EQ(seen.icon, BoxIcon::Error) << c.what;
            EXPECT_EQ(seen.text, c.message) << c.what << ": no count line, as for one file";
            VelmoraUnderTest::Dismiss(box);
            EXPECT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); })) << c.what;
            EXPECT_FALSE(FileExists(Mp3Of(input))) << c.what;
        }
    }
}

}  // namespace
