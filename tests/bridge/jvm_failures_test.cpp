// When the JVM fails a service, its own exception is what Java receives: a string that cannot
// be handed out stops the method before any routine runs, with everything taken released, and
// an exception that cannot be made leaves the JVM's error in its place.
#include "bridge_test.h"
#include "native_method_calls.h"
#include "test_key.h"

namespace {

class JvmFailuresTest : public BridgeTest {
protected:
    TestKey key;
};

TEST_F(JvmFailuresTest, AStringThatCannotBeTakenStopsTheMethod) {
    for (const NativeMethodCall& method : nativeMethodCalls(utf16(key.path()))) {
        int byteForms = 0;
        int codePageForms = 0;
        for (const StringParameter& parameter : method.parameters) {
            SCOPED_TRACE(std::string(method.method) + ", " + parameter.name + " not handed out");
            FakeJvm fresh;
            lib->faultReset();
            if (parameter.codePageForm)
                fresh.failCall(JniFunction::GetStringChars, ++codePageForms);
            else
                fresh.failCall(JniFunction::GetStringUTFChars, ++byteForms);
            method.call(*lib, fresh.env(), argumentsOf(fresh, method));
            EXPECT_JVM_FAILURE(fresh, outOfMemoryError);
            EXPECT_JVM_LEFT_CLEAN(fresh);
            EXPECT_EQ(routineCalls(), 0);
        }
    }
}

// The ways out by exception: a registry failure, a directory that cannot be entered, a null
// argument and a failed allocation.
struct ThrowingCall {
    const char* name;
    std::function<void(const BridgeLibrary&, FakeJvm&)> call;
};

TEST_F(JvmFailuresTest, AnExceptionThatCannotBeMadeLeavesTheJvmsError) {
    const ThrowingCall throwing[] = {
        {"RegGetValue under an unknown root",
         [](const BridgeLibrary& l, FakeJvm& j) {
             l.RegGetValue(j.env(), nullptr, j.string(u"HKEY_NOWHERE"), j.string(u"k"),
                           j.string(u"v"), j.string(u""));
         }},
        {"changeDir to a missing directory",
         [](const BridgeLibrary& l, FakeJvm& j) {
             l.changeDir(j.env(), nullptr, j.string(u"no-such-directory"));
         }},
        {"GetEnv of a null name",
         [](const BridgeLibrary& l, FakeJvm& j) { l.GetEnv(j.env(), nullptr, nullptr); }},
        {"getWindowsDirectory without memory",
         [](const BridgeLibrary& l, FakeJvm& j) {
             l.faultFail(DUZ_malloc, 1, 0, 0);
             l.getWindowsDirectory(j.env(), nullptr);
         }},
    };
    const struct {
        JniFunction failing;
        const char* error;
    } failures[] = {
        {JniFunction::NewStringUTF, outOfMemoryError},
        {JniFunction::FindClass, "java/lang/NoClassDefFoundError"},
        {JniFunction::GetMethodID, "java/lang/NoSuchMethodError"},
        {JniFunction::NewObject, outOfMemoryError},
    };
    for (const ThrowingCall& t : throwing) {
        for (const auto& f : failures) {
            SCOPED_TRACE(std::string(t.name) + ", " + jniFunctionName(f.failing) + " fails");
            FakeJvm fresh;
            lib->faultReset();
            fresh.failCall(f.failing);
            t.call(*lib, fresh);
            EXPECT_JVM_FAILURE(fresh, f.error);
            ASSERT_FALSE(fresh.calls().empty());
            EXPECT_EQ(fresh.calls().back().function, f.failing) << "a JNI call after the failure";
            EXPECT_JVM_LEFT_CLEAN(fresh);
        }
    }
}

}  // namespace
