#pragma once

// What the user is told when a file's steps end in an exception: the
// road's, the converter's and the tag's own errors carry their Korean reason;
// anything else (memory, a library's own exception) gets one of ours, so that
// a report never shows an exception's raw text alone.

#include <exception>
#include <string>

std::string FailureTextOf(const std::exception& failure);
