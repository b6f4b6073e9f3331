// A buffer that cannot be allocated raises OutOfMemoryError, after every string was released
// and every other buffer freed, and the method's routine does not run with a missing buffer.
#include "bridge_test.h"
#include "test_key.h"

namespace {

class AllocationFailuresTest : public BridgeTest {
protected:
    TestKey key;
};

TEST_F(AllocationFailuresTest, RaiseOutOfMemoryError) {
    const std::u16string path = utf16(key.path());
    lib->RegSetValue(env(), nullptr, str(u"HKEY_CURRENT_USER"), str(path), str(u"Value"),
                     str(u"text"), str(u""));
    ASSERT_FALSE(jvm.exceptionPending());
    const struct {
        const char* name;
        int failingAllocation;
        bool routineRuns;  // the allocation comes after the method's routine
        std::function<void(const BridgeLibrary&, FakeJvm&)> call;
    } cases[] = {
        {"RegSetValue, the value text", 1, false,
         [&](const BridgeLibrary& l, FakeJvm& j) {
             l.RegSetValue(j.env(), nullptr, j.string(u"HKEY_CURRENT_USER"), j.string(path),
                           j.string(u"Value"), j.string(u"other"), j.string(u""));
         }},
        {"RegGetValue, the value buffer", 1, false,
         [&](const BridgeLibrary& l, FakeJvm& j) {
             l.RegGetValue(j.env(), nullptr, j.string(u"HKEY_CURRENT_USER"), j.string(path),
                           j.string(u"Value"), j.string(u""));
         }},
        {"RegGetValue, the result's characters", 2, true,
         [&](const BridgeLibrary& l, FakeJvm& j) {
             l.RegGetValue(j.env(), nullptr, j.string(u"HKEY_CURRENT_USER"), j.string(path),
                           j.string(u"Value"), j.string(u""));
         }},
        {"getPermissions, the path", 1, false,
         [](const BridgeLibrary& l, FakeJvm& j) {
             l.getPermissions(j.env(), nullptr, j.string(u"."));
         }},
        {"PutEnv, the text", 1, false,
         [](const BridgeLibrary& l, FakeJvm& j) {
             l.PutEnv(j.env(), nullptr, j.string(u"DUZ_BRIDGE_NO_MEMORY"), j.string(u"set"));
         }},
        {"getWindowsDirectory, the buffer", 1, false,
         [](const BridgeLibrary& l, FakeJvm& j) { l.getWindowsDirectory(j.env(), nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeJvm fresh;
        lib->faultReset();
        failOs(DUZ_malloc, c.failingAllocation);
        c.call(*lib, fresh);
        EXPECT_THROWN(fresh, outOfMemoryError, noMemoryMessage);
        EXPECT_JVM_LEFT_CLEAN(fresh);
        EXPECT_EQ(routineCalls() > 0, c.routineRuns);
    }
    // The failed write changed nothing.
    jstring value = lib->RegGetValue(env(), nullptr, str(u"HKEY_CURRENT_USER"), str(path),
                                     str(u"Value"), str(u""));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(jvm.text(value) == u"text");
}

}  // namespace
