/*
 * Gives GoogleTest a word for each verdict kind. A value outside the enumerators falls through the
 * switch and prints as its number, so a bad kind still shows.
 */
#pragma once

// Names of verdict kinds in test failure messages.

#include <ostream>

#include "run_verdict.h"

inline void PrintTo(RunVerdict::Kind kind, std::ostream* out) {
    switch (kind) {
        case RunVerdict::Kind::Whole:
            *out << "Whole";
            return;
        case RunVerdict::Kind::Damaged:
            *out << "Damaged";
            return;
        case RunVerdict::Kind::Short:
            *out << "Short";
            return;
        case RunVerdict::Kind::Cut:
            *out << "Cut";
            return;
    }
    *out << "Kind " << static_cast<int>(kind);
}
