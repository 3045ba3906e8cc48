#pragma once

// The text of a report as its window shows, copies and saves it.

#include <string>
#include <vector>

// A report's own line breaks (LF, CR or CRLF) as the CRLF a text box and a
// Windows text file take.
std::wstring WithCrLf(const std::string& utf8);

// The lines as the text box shows them: one below the other, CRLF between.
std::wstring ReportBody(const std::vector<std::string>& lines);

// The whole report as copied and saved: the summary line, then the lines,
// every one ending in CRLF.
std::wstring ReportText(const std::string& summary, const std::vector<std::string>& lines);

// "Velmora 보고서 2026-12-26 09.15.txt": the name a saved report is offered
// under, from the local date and time (dots in the time: a file name holds no
// colon).
std::wstring ReportFileName(int year, int month, int day, int hour, int minute);
