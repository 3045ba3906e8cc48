/*
 * Opens the input by its path for each call and hands the open handle to the header readers as
 * bytes, so that facts and header come from one and the same file.
 */
#include "input_file.h"

#include <windows.h>

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_by_handle.h"
#include "long_path.h"

InputFacts ReadInputFile(const std::wstring& inputPath, std::optional<FileFacts>* asOpened) {
    const ScopedHandle file = OpenToRead(inputPath);
    // The error code is read straight after the failed open, before another call can change it.
    if (!file && GetLastError() == ERROR_SHARING_VIOLATION)
        throw ConversionRequestError(InputInUseMessage());
    FileFacts read;
    // Facts are taken before the header is read: a write in between then shows up in
    // FileConversion::InputChanged. On failure asOpened stays unset, which turns that check off.
    if (!file || ReadFileFacts(file.Get(), read) != 0) return {};
    InputFacts facts = ReadInputFacts(HandleBytes(file.Get()));
    facts.lastWriteTime = read.lastWriteTime;
    if (asOpened != nullptr) *asOpened = read;
    return facts;
}

namespace {

// The File Properties the header declares; none when the file cannot be read.
std::optional<AsfFileProperties> DeclaredPropertiesOf(const std::wstring& inputPath) {
    const ScopedHandle file = OpenToRead(inputPath);
    if (!file) return std::nullopt;
    return ReadDeclaredProperties(HandleBytes(file.Get()));
}

}  // namespace

std::optional<std::uint64_t> ReadDeclaredPlayMs(const std::wstring& inputPath) {
    const auto header = DeclaredPropertiesOf(inputPath);
    return header ? header->PlayMs() : std::nullopt;
}

int ReadDeclaredSeconds(const std::wstring& inputPath) {
    return PlaySecondsOf(DeclaredPropertiesOf(inputPath));
}
