// A null Java string for any argument raises NullPointerException naming it, after releasing
// the arguments taken before it, and nothing else happens.
#include "bridge_test.h"
#include "native_method_calls.h"
#include "test_key.h"

namespace {

class NullArgumentsTest : public BridgeTest {
protected:
    TestKey key;
};

TEST_F(NullArgumentsTest, ThrowNullPointerExceptionNamingTheArgument) {
    for (const NativeMethodCall& method : nativeMethodCalls(utf16(key.path()))) {
        for (size_t i = 0; i < method.parameters.size(); ++i) {
            SCOPED_TRACE(std::string(method.method) + ", null " + method.parameters[i].name);
            FakeJvm fresh;
            lib->faultReset();
            method.call(*lib, fresh.env(), argumentsOf(fresh, method, static_cast<int>(i)));
            EXPECT_THROWN(fresh, nullPointerException, utf16(method.parameters[i].name));
            // Every argument before the null one was taken, and released again.
            EXPECT_EQ(fresh.callCount(JniFunction::GetStringUTFChars) +
                          fresh.callCount(JniFunction::GetStringChars),
                      static_cast<int>(i));
            EXPECT_JVM_LEFT_CLEAN(fresh);
            EXPECT_EQ(routineCalls(), 0);
        }
    }
}

}  // namespace
