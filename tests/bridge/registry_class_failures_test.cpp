// What Java receives when a Registry native method fails, through the fake JVM: the status,
// its name, the machine, the root's full name, the path and the value's name; hostile strings
// give a result or RegistryException; a null argument NullPointerException naming it; the
// JVM's own failures pass through. Nothing stays held (the frame checks).
#include "registry_class_test.h"

namespace {

class RegistryClassFailuresTest : public RegistryClassTest {};

TEST_F(RegistryClassFailuresTest, AFailureNamesItsStatusKeyAndValue) {
    setValue(keyPath(), u"present", {1}, REG_BINARY);
    const std::u16string missing = below(u"missing");
    const struct {
        const char* name;
        std::function<void()> call;
        RegStatus status;
        const char16_t* statusName;
        std::u16string path;
        JavaText valueName;
    } cases[] = {
        {"reading below a missing key", [&] { getValue(missing, u"v"); }, 22, u"KeyNotFound",
         missing, {false, u"v"}},
        {"listing a missing key", [&] { subKeys(missing); }, 22, u"KeyNotFound", missing, {}},
        {"listing the values of a missing key", [&] { valueNames(missing); }, 22, u"KeyNotFound",
         missing, {}},
        {"deleting a missing key", [&] { deleteKey(missing); }, 22, u"KeyNotFound", missing, {}},
        {"reading a missing value", [&] { getValue(keyPath(), u"absent"); }, 2, u"ValueNotFound",
         keyPath(), {false, u"absent"}},
        {"the type of a missing value", [&] { valueType(keyPath(), u"absent"); }, 2,
         u"ValueNotFound", keyPath(), {false, u"absent"}},
        {"deleting a missing value", [&] { deleteValue(keyPath(), u"absent"); }, 2,
         u"ValueNotFound", keyPath(), {false, u"absent"}},
        {"the default value when unset", [&] { getValue(keyPath(), u""); }, 2, u"ValueNotFound",
         keyPath(), {false, u""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        const RegistryFailure thrown = failure();
        EXPECT_EQ(thrown.status, c.status);
        EXPECT_TRUE(thrown.statusName.text == c.statusName);
        EXPECT_TRUE(thrown.machine.null);
        EXPECT_TRUE(thrown.root == (JavaText{false, u"HKEY_CURRENT_USER"}));
        EXPECT_TRUE(thrown.path == (JavaText{false, c.path}));
        EXPECT_TRUE(thrown.valueName == c.valueName);
    }
}

// A short root name reaches Java as the root's full name.
TEST_F(RegistryClassFailuresTest, TheRootIsNamedInFull) {
    root = u"hkcu";
    getValue(below(u"missing"), u"v");
    EXPECT_TRUE(failure().root == (JavaText{false, u"HKEY_CURRENT_USER"}));
}

// Every method, each hostile text as a path and as a name: a result or RegistryException.
TEST_F(RegistryClassFailuresTest, HostileTextGivesAResultOrRegistryException) {
    const std::u16string hostile[] = {
        std::u16string(100000, u'n'),
        std::u16string(100000, u'\\'),
        std::u16string(u"a\0b", 3),
        std::u16string{char16_t{0xDFFF}, char16_t{0xD800}, char16_t{0xFFFF}},
        u"\\leading",
        u"trailing\\\\",
        std::u16string(256, u'k'),
        u"..\\..\\..",
    };
    for (const std::u16string& text : hostile) {
        SCOPED_TRACE(testing::Message() << "text of " << text.size() << " units");
        const std::u16string path = below(text);
        const std::function<void()> calls[] = {
            [&] { keyExists(path); },
            [&] { createKey(path); },
            [&] { subKeys(path); },
            [&] { valueNames(path); },
            [&] { setValue(keyPath(), text, {1, 2, 3}, REG_SZ); },
            [&] { getValue(keyPath(), text); },
            [&] { valueExists(keyPath(), text); },
            [&] { valueType(keyPath(), text); },
            [&] { deleteValue(keyPath(), text); },
            [&] { copyTree(keyPath(), below(u"copy\\" + text)); },
            [&] { deleteTree(path); },
            [&] { deleteEmptyKey(path); },
            [&] { deleteKey(path); },
        };
        for (size_t i = 0; i < std::size(calls); ++i) {
            SCOPED_TRACE(testing::Message() << "call " << i);
            calls[i]();
            if (last->exceptionPending()) {
                EXPECT_EQ(last->pendingException().className, registryException);
            }
            EXPECT_TRUE(last->misuses().empty());
        }
    }
}

TEST_F(RegistryClassFailuresTest, ANullArgumentThrowsNullPointerExceptionNamingIt) {
    const struct {
        const char* name;
        std::function<void(JNIEnv*, jstring)> call;
    } cases[] = {
        {"root", [&](JNIEnv* env, jstring s) { reg->keyExists(env, nullptr, nullptr, nullptr, s); }},
        {"path", [&](JNIEnv* env, jstring s) { reg->createKey(env, nullptr, nullptr, s, nullptr); }},
        {"name", [&](JNIEnv* env, jstring s) { reg->getValue(env, nullptr, nullptr, s, s, nullptr, -1, -1); }},
        {"toRoot", [&](JNIEnv* env, jstring s) { reg->copyTree(env, nullptr, nullptr, s, s, nullptr, s); }},
        {"toPath", [&](JNIEnv* env, jstring s) { reg->replaceTree(env, nullptr, nullptr, s, s, s, nullptr); }},
        {"data", [&](JNIEnv* env, jstring s) { reg->setValue(env, nullptr, nullptr, s, s, s, nullptr, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeJvm fresh;
        c.call(fresh.env(), fresh.string(u"HKCU"));
        EXPECT_THROWN(fresh, nullPointerException, utf16(c.name));
        EXPECT_JVM_LEFT_CLEAN(fresh);
    }
}

// When the JVM fails a step, its own error is what Java gets, and nothing is held.
TEST_F(RegistryClassFailuresTest, TheJvmsOwnFailuresPassThrough) {
    const struct {
        const char* name;
        JniFunction failing;
        const char* error;
        bool failingCall;  // on the path of a failure rather than of a result
    } cases[] = {
        {"a string's characters", JniFunction::GetStringChars, outOfMemoryError, false},
        {"the names' string", JniFunction::NewString, outOfMemoryError, false},
        {"the status name", JniFunction::NewStringUTF, outOfMemoryError, true},
        {"the exception class", JniFunction::FindClass, "java/lang/NoClassDefFoundError", true},
        {"the constructor", JniFunction::GetMethodID, "java/lang/NoSuchMethodError", true},
        {"the exception", JniFunction::NewObject, outOfMemoryError, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeJvm fresh;
        fresh.failCall(c.failing);
        const std::u16string path = c.failingCall ? below(u"missing") : keyPath();
        createKey(keyPath());
        reg->subKeys(fresh.env(), nullptr, nullptr, fresh.string(u"HKCU"), fresh.string(path));
        EXPECT_JVM_FAILURE(fresh, c.error);
        EXPECT_JVM_LEFT_CLEAN(fresh);
    }
}

TEST_F(RegistryClassFailuresTest, ValueBytesTheJvmCannotHoldPassThrough) {
    setValue(keyPath(), u"v", {1, 2}, REG_BINARY);
    FakeJvm fresh;
    fresh.failCall(JniFunction::NewByteArray);
    EXPECT_EQ(reg->getValue(fresh.env(), nullptr, nullptr, fresh.string(u"HKCU"),
                            fresh.string(keyPath()), fresh.string(u"v"), -1, -1),
              nullptr);
    EXPECT_JVM_FAILURE(fresh, outOfMemoryError);
}

// A failed allocation of the library's own: OutOfMemoryError while the arguments are taken,
// and the routine's status (29) after that; nothing is held either way.
TEST_F(RegistryClassFailuresTest, AFailedAllocationRaisesOutOfMemoryErrorOrTheStatus) {
    createKey(below(u"child"));
    const struct {
        const char* name;
        int nth;
        bool outOfMemory;
    } cases[] = {
        {"the root's copy", 1, true},
        {"the path's copy", 2, true},
        {"the name buffer", 3, false},
        {"the list of names", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reg->faultFail(DUZ_malloc, c.nth, 0, 0);
        subKeys(keyPath());
        if (c.outOfMemory)
            EXPECT_THROWN(*last, outOfMemoryError, noMemoryMessage);
        else
            EXPECT_EQ(failure().status, REG_STATUS_INDETERMINATE);
        reg->faultReset();
    }
}

}  // namespace
