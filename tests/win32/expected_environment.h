#pragma once

// Every Windows test run is told, through its environment, the ANSI code page
// and screen setting it is meant for, and fails when it finds others: a run
// whose locale did not take effect must not pass as if it had.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

class ExpectedEnvironment : public testing::Environment {
public:
    void SetUp() override {
        const std::wstring codePage = Variable(L"VELMORA_EXPECTED_CODE_PAGE");
        ASSERT_FALSE(codePage.empty()) << "VELMORA_EXPECTED_CODE_PAGE names this run's code page";
        ASSERT_EQ(GetACP(), std::stoul(codePage)) << "the ANSI code page of this run";
        const std::wstring dpi = Variable(L"VELMORA_EXPECTED_DPI");
        if (!dpi.empty()) {
            const HDC screen = GetDC(nullptr);
            const int found = GetDeviceCaps(screen, LOGPIXELSY);
            ReleaseDC(nullptr, screen);
            ASSERT_EQ(found, std::stoi(dpi)) << "the screen setting of this run";
        }
    }

    static std::wstring Variable(const wchar_t* name) {
        wchar_t value[32768];
        const DWORD length = GetEnvironmentVariableW(name, value, 32768);
        return length > 0 && length < 32768 ? std::wstring(value, length) : std::wstring();
    }
};

inline testing::Environment* const kExpectedEnvironment =
    testing::AddGlobalTestEnvironment(new ExpectedEnvironment);
