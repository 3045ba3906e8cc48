/*
 * Builds a report's wide text from UTF-8 pieces, with WithCrLf evening out the breaks inside each
 * piece before the pieces are joined.
 */
#include "report_text.h"

#include <cwchar>

#include "text_encoding.h"

std::wstring WithCrLf(const std::string& utf8) {
    const std::wstring text = Utf8ToWide(utf8);
    std::wstring result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            result += L"\r\n";
            // Skips the LF of a pair, so CR LF gives one break, while CR CR LF gives two.
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::wstring ReportBody(const std::vector<std::string>& lines) {
    std::wstring body;
    for (const std::string& line : lines) {
        // Compares addresses, not contents, so a later line equal to the first still gets its
        // break.
        if (&line != &lines.front()) body += L"\r\n";
        body += WithCrLf(line);
    }
    return body;
}

std::wstring ReportText(const std::string& summary, const std::vector<std::string>& lines) {
    std::wstring text = WithCrLf(summary) + L"\r\n";
    // Without lines the text ends after the summary's own break, with no blank line.
    if (!lines.empty()) text += ReportBody(lines) + L"\r\n";
    return text;
}

std::wstring ReportFileName(int year, int month, int day, int hour, int minute) {
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L"%04d-%02d-%02d %02d.%02d", year, month, day, hour, minute);
    return L"Velmora 보고서 " + std::wstring(stamp) + L".txt";
}
