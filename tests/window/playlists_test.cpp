// Playlists dropped on the window: with their library they follow it with no
// box when every file came through whole; dropped alone they follow what was
// converted before, and the box says how many twins were made.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "win32/fake_wma.h"
#include "win32/test_folders.h"
#include "window/installation.h"
#include "window/velmora_under_test.h"

namespace {

TEST(Playlists, FollowADroppedLibraryQuietlyAndWhenDroppedAloneSayWhatWasMade) {
    Installation installation(Installation::Converter::Fake);
    const std::wstring music = installation.PathOf(L"Music");
    std::filesystem::create_directories(music + L"\\가수\\앨범");
    std::filesystem::create_directories(music + L"\\Playlists");
    WriteTextFile(music + L"\\가수\\앨범\\01.wma",
                  FakeWma("out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
                          "out size= 9kB time=00:00:10.00 bitrate\\r\\n\n"));
    const std::wstring playlist = music + L"\\Playlists\\드라이브.m3u8";
    const std::string entries = Utf8(L"#EXTM3U\r\n..\\가수\\앨범\\01.wma\r\n");
    WriteTextFile(playlist, entries);
    const std::wstring twin = music + L"\\Playlists\\드라이브 (MP3).m3u8";
    const std::string pointing = Utf8(L"..\\가수\\앨범\\01.mp3\r\n");

    VelmoraUnderTest velmora(installation.Program());
    velmora.Drop({music});
    ASSERT_TRUE(WaitUntil([&] { return FileExists(twin) && velmora.ButtonEnabled(); }, 30000));
    EXPECT_EQ(velmora.FindMessageBox(1000), nullptr) << "no box after a whole run";
    EXPECT_NE(ReadTextFile(twin).find(pointing), std::string::npos) << ReadTextFile(twin);
    EXPECT_EQ(ReadTextFile(playlist), entries);

    // The playlist alone, its twin gone meanwhile: no WMA, one box.
    ASSERT_TRUE(DeleteFileW(twin.c_str()));
    velmora.Drop({playlist});
    const HWND box = velmora.FindMessageBox(10000);
    ASSERT_NE(box, nullptr);
    const MessageBoxSeen seen = VelmoraUnderTest::Read(box);
    EXPECT_EQ(seen.icon, BoxIcon::Question) << "the information icon";
    EXPECT_EQ(seen.text, L"재생 목록 1개의 MP3판을 만들었습니다.");
    VelmoraUnderTest::Dismiss(box);
    EXPECT_NE(ReadTextFile(twin).find(pointing), std::string::npos);
}

}  // namespace
