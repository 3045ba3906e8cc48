/*
 * Picks the user's text by the exception's dynamic type, which the base reference keeps: errors
 * already worded for the user pass through unchanged, the others are given a sentence.
 */
#include "file_failure.h"

#include <new>

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_messages.h"
#include "integer_field.h"
#include "tag_write_error.h"
#include "win32_error.h"

std::string FailureTextOf(const std::exception& failure) {
    if (dynamic_cast<const ConversionRequestError*>(&failure) != nullptr ||
        dynamic_cast<const ConverterRunError*>(&failure) != nullptr ||
        dynamic_cast<const TagWriteError*>(&failure) != nullptr ||
        dynamic_cast<const Win32Error*>(&failure) != nullptr ||
        dynamic_cast<const InvalidIntegerError*>(&failure) != nullptr) {
        return failure.what();
    }
    // Tested apart, since its own text is the library's wording.
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return OutOfMemoryMessage();
    return UnexpectedFailureMessage(failure.what());
}
