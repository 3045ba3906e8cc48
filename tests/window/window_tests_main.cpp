// The window tests' program: window coordinates as the screen has them.

#include <gtest/gtest.h>

#include <windows.h>

int main(int argc, char** argv) {
    // Window coordinates as the screen has them, whatever its setting.
    SetProcessDPIAware();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
