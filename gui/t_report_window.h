#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The outcome a report's icon stands for: the system's information, warning
// or error icon, as a message box shows it.
enum class TReportIcon { Information, Warning, Error };

// A report too long for a message box, in a window of its own: the icon and
// the summary on top, every line in a read-only text box that scrolls, then
// "복사" (the summary and every line to the clipboard), "저장…" (a UTF-8 text
// file with a byte-order mark and CRLF line ends, offered in the Documents
// folder as "Velmora 보고서 <date> <time>.txt") and "닫기" (the default
// button; Esc closes too). Resizable, scaled to the screen's setting, in the
// main window's font; labelled and in tab order for the keyboard and screen
// readers.
//
// Shows it modally over owner (nullptr: no window of the program is left)
// and returns when the user has closed it. The texts are UTF-8; a line
// break within a line shows as one. caption: the program's title.
// programIcon: the icon of the window's caption, kept by the caller (nullptr:
// none). Raises Win32Error when the window cannot be made; a failure to copy
// or save is shown in an error box over the window, which stays open.
void ShowReportWindow(HWND owner, const std::wstring& caption, TReportIcon icon,
                      const std::string& summary, const std::vector<std::string>& lines,
                      HICON programIcon);
