#pragma once

// The order Explorer shows file names in, as a comparison of our own that
// does not change with the system's release:
// - A run of ASCII digits is one number, compared by its value whatever its
//   length ("2" before "10", a 50-digit run as well as a short one); equal
//   values with fewer leading zeros come first ("1" before "01"), but only
//   when the names are otherwise equal ("01 b" before "1 c").
// - Other characters compare by their UTF-16 code units after a lower-case
//   fold, so that "[" and "_" come before the letters. The fold covers
//   ASCII, Latin-1, Latin Extended-A, Greek (final sigma as sigma), Cyrillic
//   and the fullwidth Latin letters; scripts without case (Hangul) compare by
//   code unit, which for Hangul syllables is the order of the alphabet.
//   Punctuation is not ignored, unlike the system's word sort.
// - Names that compare equal ("A.wma", "a.wma") keep the order they came in.
// With a 32-bit wchar_t (a host build) a character outside the Basic
// Multilingual Plane is ranked where its UTF-16 surrogates would put it, so
// the order is the same on every platform.

#include <string>
#include <string_view>
#include <vector>

// Negative when a comes before b, positive when after, zero when they tie.
int NaturalCompare(std::wstring_view a, std::wstring_view b);

// Whether a comes before b.
bool NaturalLess(std::wstring_view a, std::wstring_view b);

// The names sorted so, ties in the order given.
std::vector<std::wstring> InNaturalOrder(std::vector<std::wstring> names);
