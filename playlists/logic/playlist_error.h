#pragma once

#include <stdexcept>

// Raised when a playlist cannot be read, or its MP3 twin cannot be written:
// what() says why, in Korean (UTF-8).
class PlaylistError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
