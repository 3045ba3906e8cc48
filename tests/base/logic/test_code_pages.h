#pragma once

// Code pages for host-side tests: iconv re-encodes between the Windows code
// pages our users have and UTF-8, for converter text that is not UTF-8.

#include <iconv.h>

#include <stdexcept>
#include <string>

#include "code_page.h"

class TestCodePage : public CodePage {
public:
    static const TestCodePage& Korean();    // 949
    static const TestCodePage& Japanese();  // 932
    static const TestCodePage& Western();   // 1252

    std::string ToUtf8(std::string_view text) const override {
        return Convert("UTF-8", iconvName_, text);
    }

    // Test text written in UTF-8, in this code page.
    std::string FromUtf8(std::string_view text) const { return Convert(iconvName_, "UTF-8", text); }

private:
    static std::string Convert(const char* to, const char* from, std::string_view text) {
        iconv_t converter = iconv_open(to, from);
        if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
        std::string input(text), output(text.size() * 4 + 4, '\0');
        char* in = input.data();
        char* out = output.data();
        size_t inLeft = input.size(), outLeft = output.size();
        iconv(converter, &in, &inLeft, &out, &outLeft);
        iconv_close(converter);
        output.resize(output.size() - outLeft);
        return output;
    }

    explicit TestCodePage(const char* iconvName) : iconvName_(iconvName) {}

    const char* iconvName_;
};

inline const TestCodePage& TestCodePage::Korean() {
    static const TestCodePage page("CP949");
    return page;
}

inline const TestCodePage& TestCodePage::Japanese() {
    static const TestCodePage page("CP932");
    return page;
}

inline const TestCodePage& TestCodePage::Western() {
    static const TestCodePage page("CP1252");
    return page;
}
