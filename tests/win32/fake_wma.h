#pragma once

// An input for the fake converter that the program takes for a WMA: the
// first bytes of an ASF header object that holds no objects (no length, no
// tags), on a line of its own, then the script. The fake converter passes
// over that first line as over any line that is no step.

#include <string>

inline std::string FakeWma(const std::string& script) {
    static const char kEmptyAsfHeader[] = {
        // the ASF Header Object's GUID
        '\x30', '\x26', '\xB2', '\x75', '\x8E', '\x66', '\xCF', '\x11', '\xA6', '\xD9', '\x00',
        '\xAA', '\x00', '\x62', '\xCE', '\x6C',
        // its size, 30 bytes; no sub-objects; the two reserved bytes
        '\x1E', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00',
        '\x00', '\x01', '\x02'};
    return std::string(kEmptyAsfHeader, sizeof kEmptyAsfHeader) + "\n" + script;
}
