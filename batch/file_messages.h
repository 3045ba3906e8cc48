#pragma once

// What the road of one file tells the user when it refuses to start, or when
// it had to leave a file of the user's somewhere else than expected (UTF-8).
// None names the file converted: a batch report puts its name in front; only
// other files are named.

#include <cstdint>
#include <string>

std::string ReadOnlyOutputMessage();
std::string CannotSetAsideMessage(std::uint32_t errorCode);
// errorText: the system's text for the error code.
std::string OutputUnknownMessage(const std::string& errorText, std::uint32_t errorCode);
std::string ShortNameOfAnotherFileMessage(const std::wstring& otherFileName);
std::string OutputOfAnotherRunMessage();
std::string CannotRecoverMessage(std::uint32_t errorCode);
std::string SameOutputTwiceMessage(const std::wstring& outputName);
std::string KeptBesideMessage(const std::wstring& outputName, const std::wstring& keptName);

// Added to what a run says when the old MP3 could not go back.
std::string NotPutBackNotice(const std::wstring& asideName);
