/*
 * Returns each message as a new string; the folder cover's text alone takes in a value, the
 * picture's name.
 */
#include "tag_messages.h"

std::string WmaUnreadableText() { return "WMA 파일의 태그를 읽지 못했습니다"; }

std::string Mp3UnwritableText() { return "MP3에 태그를 쓰지 못했습니다"; }

std::string TagOutOfMemoryText() { return "메모리가 부족해 MP3에 태그를 쓰지 못했습니다."; }

std::string FolderCoverUnreadableText(const std::string& pictureName) {
    return "폴더의 앨범 그림 " + pictureName + " 파일을 읽지 못했습니다";
}

std::string DamagedPictureMessage() {
    return "WMA 파일에 든 그림이 손상되어 MP3에 태그를 쓰지 못했습니다.";
}

// 256MB is the 28-bit limit RenderId3v23 checks.
std::string TagTooLargeMessage() {
    return "태그가 ID3v2 태그의 최대 크기(256MB)를 넘어 MP3에 쓰지 못했습니다.";
}
