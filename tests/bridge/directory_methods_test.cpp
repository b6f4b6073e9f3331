// changeDir and getPermissions through the fake JVM.
#include <filesystem>
#include <string>

#include "bridge_test.h"

namespace {

// Exercises changeDir and getPermissions against the real file system, with a fake JVM on the Java
// side. The changeDir cases compare the process's working directory before and after the call and
// look for the Java exception a refusal must raise. The getPermissions cases check the returned
// mode instead: failure there is -1 plus a line on stderr, with no exception. Relative paths are
// used throughout, so results depend on the directory the tests run from.
class DirectoryMethodsTest : public BridgeTest {};

#ifdef _WIN32
// Passed as a bare file name, so the working directory must be the one holding this library.
constexpr const char16_t* libraryFile = u"Duz64Izu221Fault.dll";
#else
constexpr const char16_t* libraryFile = u"libDuz64Izu221Fault.so";
#endif

TEST_F(DirectoryMethodsTest, ChangeDirToAMissingDirectoryThrowsWithTheEmptyMessage) {
    const std::filesystem::path before = std::filesystem::current_path();
    lib->changeDir(env(), nullptr, str(u"no-such-directory"));
    EXPECT_THROWN(jvm, zudlException, u"");
    // ZudlNativeException is made with its String constructor, the message made first.
    const std::vector<JniCall>& calls = jvm.calls();
    // Stops the test before the unsigned subtraction below can wrap around on a shorter list.
    ASSERT_GE(calls.size(), 5u);
    // Counted from the end, so calls made earlier for the path do not shift the positions: with 7
    // calls, first is 2.
    const size_t first = calls.size() - 5;
    EXPECT_EQ(calls[first].function, JniFunction::NewStringUTF);
    EXPECT_EQ(calls[first + 1].function, JniFunction::FindClass);
    EXPECT_EQ(calls[first + 1].detail, zudlException);
    EXPECT_EQ(calls[first + 2].function, JniFunction::GetMethodID);
    EXPECT_EQ(calls[first + 2].detail, "<init> (Ljava/lang/String;)V");
    EXPECT_EQ(calls[first + 3].detail, zudlException);
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(DirectoryMethodsTest, ChangeDirIntoADirectoryThrowsNothing) {
    const std::filesystem::path before = std::filesystem::current_path();
    lib->changeDir(env(), nullptr, str(u"."));
    EXPECT_NOTHING_THROWN(jvm);
    // An unchanged directory alone would also result from doing nothing; the count shows the
    // change was really attempted.
    EXPECT_EQ(osCalls(DUZ_chdir), 1);
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(DirectoryMethodsTest, ChangeDirToAFileThrows) {
    lib->changeDir(env(), nullptr, str(libraryFile));
    EXPECT_THROWN(jvm, zudlException, u"");
}

// Devices name no directory: Windows refuses them, and so does the library under Wine, whose
// SetCurrentDirectoryA enters them.
TEST_F(DirectoryMethodsTest, ChangeDirToADeviceThrowsAndStaysWhereItWas) {
    const std::filesystem::path before = std::filesystem::current_path();
    for (const char16_t* device : {u"NUL", u"COM1", u"AUX", u"C:\\NUL"}) {
        SCOPED_TRACE(std::string(device, device + std::char_traits<char16_t>::length(device)));
        FakeJvm fresh;
        lib->changeDir(fresh.env(), nullptr, fresh.string(device));
        EXPECT_THROWN(fresh, zudlException, u"");
        EXPECT_JVM_LEFT_CLEAN(fresh);
        EXPECT_EQ(std::filesystem::current_path(), before);
    }
}

TEST_F(DirectoryMethodsTest, GetPermissionsGivesTheModeBits) {
    const struct {
        const char* name;
        std::u16string path;
        jint mode;
    } cases[] = {
        {"writable file", libraryFile, 33206},
        {"current directory", u".", 16895},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the call counts, which would otherwise add up over the cases and break the
        // expected 2.
        lib->faultReset();
        EXPECT_EQ(lib->getPermissions(env(), nullptr, str(c.path)), c.mode);
        EXPECT_NOTHING_THROWN(jvm);
        // The path crosses in code-page form: its size asked, then converted.
        EXPECT_EQ(osCalls(DUZ_WideCharToMultiByte), 2);
    }
}

TEST_F(DirectoryMethodsTest, GetPermissionsOfAMissingFileWritesTheErrorLine) {
    const char16_t* paths[] = {u"no-such-file.txt", u"", u"*", u"C:"};
    for (const char16_t* path : paths) {
        SCOPED_TRACE(std::string(path, path + std::char_traits<char16_t>::length(path)));
        testing::internal::CaptureStderr();
        const jint mode = lib->getPermissions(env(), nullptr, str(path));
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mode, -1);
        EXPECT_EQ(line, "Problem in getting file info: No such file or directory\n");
        EXPECT_NOTHING_THROWN(jvm);
    }
}

// A path whose conversion fails is the empty text, which names no file.
TEST_F(DirectoryMethodsTest, GetPermissionsWithAFailedConversionFindsNoFile) {
    failOs(DUZ_WideCharToMultiByte, 1, ERROR_INVALID_PARAMETER);
    testing::internal::CaptureStderr();
    EXPECT_EQ(lib->getPermissions(env(), nullptr, str(u".")), -1);
    testing::internal::GetCapturedStderr();
    // One call, not two: once the size query fails no conversion follows, yet stat still runs.
    EXPECT_EQ(osCalls(DUZ_WideCharToMultiByte), 1);
    EXPECT_EQ(osCalls(DUZ_stat), 1);
}

}  // namespace
