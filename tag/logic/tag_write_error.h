#pragma once

#include <stdexcept>

// Raised when the MP3's tag cannot be made or written; what() is the reason
// in Korean, UTF-8, without the file's name (the report puts it in front).
class TagWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
