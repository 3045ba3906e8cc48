// What the report says for each kind of error that can end a file's steps:
// ours as they are, anything else in Korean.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_failure.h"
#include "file_messages.h"
#include "integer_field.h"
#include "tag_write_error.h"
#include "win32_error.h"

namespace {

// Runs the function and catches by base reference, so FailureTextOf gets the error with its own
// type still to be told. Should a case raise nothing, the fixed text returned matches no expected
// one and the case fails.
std::string TextOfThrown(const std::function<void()>& raise) {
    try {
        raise();
    } catch (const std::exception& failure) {
        return FailureTextOf(failure);
    }
    return "nothing raised";
}

TEST(FileFailure, TellsEveryErrorOfAFilesStepsInKorean) {
    const struct {
        const char* what;
        std::function<void()> raise;
        // The whole text expected, compared for equality. The system's row takes it from a second
        // Win32Error built with the same arguments, so the wording for that code is not fixed
        // here.
        std::string text;
    } cases[] = {
        {"the road's", [] { throw ConversionRequestError("요청"); }, "요청"},
        {"the converter's", [] { throw ConverterRunError("변환기"); }, "변환기"},
        {"the tag's", [] { throw TagWriteError("태그"); }, "태그"},
        {"the system's", [] { throw Win32Error("창", ERROR_ACCESS_DENIED); },
         Win32Error("창", ERROR_ACCESS_DENIED).what()},
        {"the progress field's", [] { throw InvalidIntegerError("x"); },
         "'x' is not a valid integer value"},
        {"no memory", [] { throw std::bad_alloc(); }, OutOfMemoryMessage()},
        {"a library's own", [] { throw std::length_error("vector"); },
         UnexpectedFailureMessage("vector")},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOfThrown(c.raise), c.text) << c.what;
    // rfind from position 0 can match only at the start: 0 means the text begins with these words,
    // npos that it does not.
    EXPECT_EQ(UnexpectedFailureMessage("vector").rfind("예기치 않은 오류로", 0), 0u);
}

}  // namespace
