/*
 * Builds the Korean UTF-8 sentences that tell the user how a drop's playlists came out. Lines with
 * a count join the number to fixed text, the two failures that carry a system error share one
 * helper for the reason, and the others are fixed sentences.
 */
#include "playlist_messages.h"

namespace {

// The reason in brackets, with its own leading space, so a caller appends it straight to the
// sentence and puts the full stop after it. With an empty errorText and code 5 it gives " (오류 코드
// 5)"; a text goes before the code, parted by a comma.
std::string Why(const std::string& errorText, std::uint32_t errorCode) {
    const std::string code = "오류 코드 " + std::to_string(errorCode);
    return " (" + (errorText.empty() ? code : errorText + ", " + code) + ")";
}

}  // namespace

std::string TwinsMadeLine(size_t made) {
    return "재생 목록 " + std::to_string(made) + "개의 MP3판을 만들었습니다.";
}

std::string TwinsCurrentLine(size_t current) {
    return "재생 목록 " + std::to_string(current) + "개의 MP3판은 이미 최신이라 그대로 두었습니다.";
}

std::string NothingConvertedLine(size_t playlists) {
    return "재생 목록 " + std::to_string(playlists) +
           "개는 MP3로 변환된 WMA 파일을 가리키지 않아 MP3판을 만들지 않았습니다. WMA 파일을 먼저 "
           "변환하십시오.";
}

std::string NoTwinMadeLine() { return "재생 목록의 MP3판을 만들지 못했습니다."; }

std::string UsersOwnTwinMessage() {
    return "Velmora가 만든 MP3판이 아니거나, 만든 뒤 편집된 파일이라 그대로 두었습니다.";
}

std::string PlaylistUnreadableMessage(const std::string& errorText, std::uint32_t errorCode) {
    return "재생 목록을 읽을 수 없습니다" + Why(errorText, errorCode) + ".";
}

std::string PlaylistTooLargeMessage() { return "재생 목록이 너무 커서 읽지 않았습니다."; }

std::string Utf16PlaylistMessage() {
    return "UTF-16으로 저장된 재생 목록은 읽을 수 없습니다. UTF-8로 저장한 뒤 다시 끌어다 "
           "놓으십시오.";
}

std::string NotAPlaylistMessage() { return "재생 목록의 내용을 알아볼 수 없습니다."; }

std::string TwinReadOnlyMessage() { return "MP3판이 읽기 전용 파일이라 새로 고치지 못했습니다."; }

std::string TwinNotWrittenMessage(const std::string& errorText, std::uint32_t errorCode) {
    return "재생 목록의 MP3판을 저장하지 못했습니다" + Why(errorText, errorCode) + ".";
}
