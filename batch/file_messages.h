#pragma once

// What the road of one file tells the user when it refuses to start, or when
// it had to leave a file of the user's somewhere else than expected (UTF-8).
// Each names the MP3 by its file name: the report names the input in front.

#include <cstdint>
#include <string>

// errorText: the system's text for the error code.
std::string ReadOnlyOutputMessage(const std::wstring& outputName);
std::string CannotSetAsideMessage(const std::wstring& outputName, std::uint32_t errorCode);
std::string OutputUnknownMessage(const std::wstring& outputName, const std::string& errorText,
                                 std::uint32_t errorCode);
std::string FolderAtOutputMessage(const std::wstring& outputName);
std::string ShortNameOfAnotherFileMessage(const std::wstring& outputName,
                                          const std::wstring& otherFileName);
std::string OutputOfAnotherRunMessage(const std::wstring& outputName);
std::string CannotRecoverMessage(const std::wstring& outputName, std::uint32_t errorCode);
std::string SameOutputTwiceMessage(const std::wstring& outputName);
std::string InputHeldOpenMessage(const std::wstring& inputName);

std::string KeptBesideMessage(const std::wstring& outputName, const std::wstring& keptName);

// Added to what a run says when the old MP3 could not go back.
std::string NotPutBackNotice(const std::wstring& asideName);
