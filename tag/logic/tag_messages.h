#pragma once

// Every message of the tag to the user (UTF-8), for the TagWriteError that
// fails a file: none names the file, a report puts its name in front. The
// Windows side adds the system's text of an error to the first three.

#include <string>

std::string WmaUnreadableText();
std::string Mp3UnwritableText();
std::string TagOutOfMemoryText();
std::string FolderCoverUnreadableText(const std::string& pictureName);
std::string DamagedPictureMessage();
std::string TagTooLargeMessage();
