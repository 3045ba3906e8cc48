#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Whether the font the system makes of this handle has a glyph for every
// character of the text. The font mapper's pick for a script is no proof: it
// can answer with a face that claims the script but lacks its letters.
bool FontCovers(HFONT font, const wchar_t* text);

// The faces of the installed fonts that claim the given script, in the order
// the system lists them; vertical ("@") faces left out.
std::vector<std::wstring> InstalledFaces(int charset);
