// stat as the Windows runtime reports a file: Windows mode bits from the file's type and its
// read-only state, execute bits from the name, the roots, and the paths that name nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "code_page.h"
#include "os.h"
#include "scratch_directory.h"

namespace {

// Put into st_mode before each call. It equals none of the modes below, so finding it afterwards
// shows that stat left the field alone.
constexpr unsigned short kSentinel = 0xbeef;

// The decimal values are the file type plus the permission bits: 0100000 is 32768 and 0666 is 438,
// which gives 33206. For a directory the type is 040000, or 16384, and 0777 adds 511 to give
// 16895.
constexpr unsigned short kWritableFile = 33206;       // 0100666
constexpr unsigned short kReadOnlyFile = 33060;       // 0100444
constexpr unsigned short kProgram = 33279;            // 0100777
constexpr unsigned short kReadOnlyProgram = 33133;    // 0100555
constexpr unsigned short kDirectory = 16895;          // 040777
constexpr unsigned short kReadOnlyDirectory = 16749;  // 040555

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

struct Outcome {
    int result;
    int error;
    unsigned short mode;
};

// Clears errno before the call and copies it straight after, so the error in the outcome cannot be
// left over from an earlier call.
Outcome statusOf(const std::string& path) {
    os::FileStatus status{kSentinel};
    errno = 0;
    const int result = os::stat(path.c_str(), &status);
    return {result, errno, status.st_mode};
}

// errno is not compared here, because it has a meaning only when the call fails.
void expectMode(const std::string& path, unsigned short mode) {
    const Outcome got = statusOf(path);
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.mode, mode);
}

// Besides the result and ENOENT, a failed call must leave the caller's status as it was, which the
// sentinel shows.
void expectNotFound(const std::string& path) {
    const Outcome got = statusOf(path);
    EXPECT_EQ(got.result, -1);
    EXPECT_EQ(got.error, ENOENT);
    EXPECT_EQ(got.mode, kSentinel);
}

TEST(FileStatus, ModeBitsComeFromTheTypeTheReadOnlyStateAndTheName) {
    ScratchDirectory scratch;
    struct Case {
        const char* name;
        bool directory;
        bool readOnly;
        unsigned short mode;
    };
    // Only the last extension counts, in any case: "script.Cmd" is a program, "program.exe.txt" is
    // not. Being read-only takes away the write bits alone, so "readonly.bat" goes from 0777 to
    // 0555. A directory has its execute bits whatever its name, so "directory.exe" is no different
    // from "directory".
    const Case cases[] = {
        {"plain.txt", false, false, kWritableFile},
        {"readonly.txt", false, true, kReadOnlyFile},
        {"program.EXE", false, false, kProgram},
        {"script.Cmd", false, false, kProgram},
        {"batch.bat", false, false, kProgram},
        {"command.com", false, false, kProgram},
        {"readonly.bat", false, true, kReadOnlyProgram},
        {"program.exe.txt", false, false, kWritableFile},
        {"noextension", false, false, kWritableFile},
        {"directory", true, false, kDirectory},
        {"directory.exe", true, false, kDirectory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.directory ? scratch.directory(c.name) : scratch.file(c.name);
        if (c.readOnly) ScratchDirectory::makeReadOnly(path);
        expectMode(path, c.mode);
    }
}

TEST(FileStatus, AReadOnlyDirectoryHasNoWriteBits) {
#ifdef _WIN32
    GTEST_SKIP() << "Wine keeps no read-only attribute on a directory: SetFileAttributesA and "
                    "_chmod drop it, so only a directory without Unix write bits shows one";
#else
    ScratchDirectory scratch;
    const std::string path = scratch.directory("readonly");
    ScratchDirectory::makeReadOnly(path);
    // Without its write bits 040777 becomes 040555; the read and execute bits stay.
    expectMode(path, kReadOnlyDirectory);
#endif
}

TEST(FileStatus, ExecuteBitsOfTheFileSystemCountForNothing) {
    ScratchDirectory scratch;
    const std::string path = scratch.file("script.sh");
    // With no option given, permissions replaces all the bits, so on Linux the file becomes 0700:
    // executable for its owner and closed to the rest. The expected mode is still 0666, because
    // ".sh" is not a program's extension and the file is not read-only.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    expectMode(path, kWritableFile);
}

TEST(FileStatus, ADriveRootAndASingleSeparatorAreTheRootDirectory) {
    // The drive letter may be in either case and the separator of either kind, on Linux as well,
    // where a backslash is otherwise an ordinary character in a name.
    for (const char* path : {"C:\\", "c:/", "/", "\\"}) {
        SCOPED_TRACE(path);
        expectMode(path, kDirectory);
    }
}

TEST(FileStatus, PathsThatNameNothingAreNotFound) {
    ScratchDirectory scratch;
    const std::string file = scratch.file("plain.txt");
    const std::string directory = scratch.directory("directory");
    // A separator at the end makes even an existing directory not found, unlike the root "C:\",
    // while a drive without a separator is not found either. The wildcards would match plain.txt,
    // but stat takes them as they stand. The name of 100000 characters must give ENOENT too, not
    // an error about its length.
    const std::string cases[] = {
        scratch.path("missing.txt"),
        scratch.path("missing") + kSeparator + "plain.txt",
        file + kSeparator + "below",
        file + kSeparator,
        directory + kSeparator,
        "",
        "C:",
        "z:",
        scratch.path("*"),
        scratch.path("plain.tx?"),
        scratch.path("p*.txt"),
        "\\\\",
        std::string(100000, 'a'),
    };
    for (const std::string& path : cases) {
        // Cut to 200 characters, so that a failure with the longest path does not print all of it.
        SCOPED_TRACE("\"" + path.substr(0, 200) + "\"");
        expectNotFound(path);
    }
}

// The path is code-page text: a name beyond ASCII is found by its code-page bytes, as Windows
// finds it, whatever the file system's own encoding of names (UTF-8 on Linux). The names are
// made of the code page's own characters.
TEST(FileStatus, NamesBeyondAsciiAreFoundByTheirCodePageBytes) {
    const CodePageText& own = codePageText();
    ScratchDirectory scratch;
    const std::filesystem::path root = scratch.path();
    const std::filesystem::path folder = root / own.name;
    const std::filesystem::path readOnly = folder / (own.text + u".txt");
    std::filesystem::create_directory(folder);
    // Made by their UTF-16 names: the runtime's narrow names are not code-page text.
    for (const std::filesystem::path& file :
         {folder / "plain.txt", folder / "program.EXE", readOnly})
        std::ofstream(file).close();
    // Takes away all three write bits and leaves the others: with perm_options::remove the bits
    // listed are those to drop. One write bit left over could keep the file from counting as
    // read-only.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_write |
                                               std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    const std::string name = toAnsi(own.name);
    const std::string inFolder = scratch.path() + kSeparator + name + kSeparator;
    // The files were made by their UTF-16 names but are looked up by code-page bytes, so a lookup
    // succeeds only if stat turns those bytes into the right characters.
    const struct {
        const char* name;
        std::string path;
        unsigned short mode;
    } cases[] = {
        {"the folder", scratch.path() + kSeparator + name, kDirectory},
        {"a file in it", inFolder + "plain.txt", kWritableFile},
        {"a program in it", inFolder + "program.EXE", kProgram},
        // 1252: bytes of 0x80 to 0x9F and above.
        {"the code page's own text", inFolder + toAnsi(own.text) + ".txt", kReadOnlyFile},
        {"other separators", scratch.path() + "/" + name + "\\plain.txt", kWritableFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in code page " + std::to_string(own.codePage));
        expectMode(c.path, c.mode);
    }
    // The UTF-8 bytes of the name are other characters of the code page ("cafÃ©" in 1252).
    const std::string utf8 = toAnsi(own.name, CP_UTF8);
    // Where both encodings give the same bytes, the path would name the folder that exists, so the
    // check is left out.
    if (utf8 != name) expectNotFound(scratch.path() + kSeparator + utf8);
}

TEST(FileStatus, ARelativePathIsResolvedAgainstTheCurrentDirectory) {
    ScratchDirectory scratch;
    scratch.file("plain.txt");
    const std::string directory = scratch.directory("directory");
    scratch.file("directory/inner.txt");
    // Declared after scratch and therefore destroyed before it.
    CurrentDirectoryKeeper keeper;
    ASSERT_EQ(os::chdir(scratch.path().c_str()), 0);
    expectMode("plain.txt", kWritableFile);
    expectMode(".\\plain.txt", kWritableFile);
    expectMode("directory\\inner.txt", kWritableFile);
    expectMode("directory", kDirectory);
    expectMode(".", kDirectory);
    // From here plain.txt is reached only through "..". The bare name worked before this change
    // and must now fail, so a path is resolved against the directory current at the call.
    ASSERT_EQ(os::chdir(directory.c_str()), 0);
    expectMode("..\\plain.txt", kWritableFile);
    expectNotFound("plain.txt");
}

}  // namespace
