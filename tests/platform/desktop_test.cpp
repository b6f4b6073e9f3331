// The Windows directory and the settings-change broadcast. Linux has neither: the directory
// query writes nothing and fails, and the broadcast, with nobody to notify, succeeds.
#include <gtest/gtest.h>

#include <string>

#include "os.h"
#include "sentinels.h"

namespace {

TEST(Desktop, TheWindowsDirectory) {
    char buffer[MAX_PATH];
    std::string(MAX_PATH, GUARD_CHAR).copy(buffer, MAX_PATH);
    buffer[0] = '\0';
    const UINT length = os::GetWindowsDirectoryA(buffer, MAX_PATH);
#ifdef _WIN32
    EXPECT_EQ(std::string(buffer), "C:\\windows");
    EXPECT_EQ(length, 10u);
#else
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(std::string(buffer + 1, MAX_PATH - 1),
              std::string(MAX_PATH - 1, GUARD_CHAR));
#endif
}

TEST(Desktop, TheSettingsChangeBroadcastSucceeds) {
    static char environment[] = "Environment";
    DWORD_PTR result = 0;
    EXPECT_NE(os::SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                                      reinterpret_cast<LPARAM>(environment), SMTO_ABORTIFHUNG, 5000,
                                      &result),
              0);
}

}  // namespace
