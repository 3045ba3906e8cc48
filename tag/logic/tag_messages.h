#pragma once

// Every message of the tag to the user (UTF-8), for the TagWriteError that
// fails a file: none names the file, a report puts its name in front. The
// texts (WmaUnreadableText, Mp3UnwritableText, FolderCoverUnreadableText) are
// the start of a sentence that the Windows side ends: the system's text of an
// error after a colon, then the period. The others are whole sentences, each
// with its period.

#include <string>

std::string WmaUnreadableText();
std::string Mp3UnwritableText();
std::string TagOutOfMemoryText();
std::string FolderCoverUnreadableText(const std::string& pictureName);
std::string DamagedPictureMessage();
std::string TagTooLargeMessage();
