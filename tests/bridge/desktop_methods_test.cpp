// getWindowsDirectory and SendIniChangeMessage through the fake JVM.
#include "bridge_test.h"

namespace {

class DesktopMethodsTest : public BridgeTest {};

TEST_F(DesktopMethodsTest, GetWindowsDirectoryReportsTheDirectory) {
    jstring directory = lib->getWindowsDirectory(env(), nullptr);
    EXPECT_NOTHING_THROWN(jvm);
    ASSERT_NE(directory, nullptr);
#ifdef _WIN32
    EXPECT_TRUE(jvm.text(directory) == u"C:\\windows");
#else
    // Linux has no Windows directory.
    EXPECT_TRUE(jvm.text(directory).empty());
#endif
}

TEST_F(DesktopMethodsTest, AFailedDirectoryQueryGivesTheEmptyText) {
    failOs(DUZ_GetWindowsDirectoryA, 1, ERROR_INVALID_PARAMETER);
    jstring directory = lib->getWindowsDirectory(env(), nullptr);
    EXPECT_NOTHING_THROWN(jvm);
    ASSERT_NE(directory, nullptr);
    EXPECT_TRUE(jvm.text(directory).empty());
}

// Under Wine the broadcast is sent and answered; on Linux there is nothing to notify, and the
// stand-in reports the notice as sent. Either way it goes to every top-level window as a
// settings change of the environment, skipping hung windows, waiting at most five seconds.
TEST_F(DesktopMethodsTest, SendIniChangeMessageBroadcastsTheEnvironmentChange) {
    EXPECT_EQ(lib->SendIniChangeMessage(env(), nullptr), 1);
    EXPECT_EQ(osCalls(DUZ_SendMessageTimeoutA), 1);
    EXPECT_TRUE(jvm.calls().empty());
    DuzFaultCall sent{};
    ASSERT_EQ(lib->faultLastCall(DUZ_SendMessageTimeoutA, &sent), 1);
    EXPECT_EQ(sent.window, reinterpret_cast<uintptr_t>(HWND_BROADCAST));
    EXPECT_EQ(sent.number, static_cast<uint32_t>(WM_SETTINGCHANGE));
    EXPECT_EQ(sent.textNull, 0);
    EXPECT_STREQ(sent.text, "Environment");
    EXPECT_EQ(sent.options, static_cast<uint32_t>(SMTO_ABORTIFHUNG));
    EXPECT_EQ(sent.count, 5000u);
}

TEST_F(DesktopMethodsTest, AFailedBroadcastGivesZero) {
    failOs(DUZ_SendMessageTimeoutA, 1, 1460);
    EXPECT_EQ(lib->SendIniChangeMessage(env(), nullptr), 0);
    EXPECT_NOTHING_THROWN(jvm);
}

}  // namespace
