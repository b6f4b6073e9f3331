// chdir: 0 when the directory could be entered, -1 and the directory unchanged when not;
// relative paths from the current directory; on Windows the drive's "=C:" variable.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "os.h"
#include "process_environment.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

TEST(CurrentDirectory, APathThatIsNoDirectoryLeavesTheDirectoryUnchanged) {
    ScratchDirectory scratch;
    const std::string file = scratch.file("plain.txt");
    CurrentDirectoryKeeper keeper;
    ASSERT_EQ(os::chdir(scratch.path().c_str()), 0);
    const fs::path before = fs::current_path();
    for (const std::string& path :
         {scratch.path("missing"), file, std::string(), std::string(100000, 'a')}) {
        SCOPED_TRACE("\"" + path.substr(0, 200) + "\"");
        EXPECT_EQ(os::chdir(path.c_str()), -1);
        EXPECT_EQ(fs::current_path(), before);
    }
}

TEST(CurrentDirectory, RelativePathsStartFromTheCurrentDirectory) {
    ScratchDirectory scratch;
    const std::string outer = scratch.directory("outer");
    const std::string inner = scratch.directory("outer/inner");
    CurrentDirectoryKeeper keeper;
    ASSERT_EQ(os::chdir(outer.c_str()), 0);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), outer));
    ASSERT_EQ(os::chdir("inner"), 0);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), inner));
    ASSERT_EQ(os::chdir(".."), 0);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), outer));
    EXPECT_EQ(os::chdir("missing"), -1);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), outer));
}

TEST(CurrentDirectory, TheDriveVariableRecordsTheNewDirectory) {
#ifdef _WIN32
    ScratchDirectory scratch;
    const std::string directory = scratch.directory("drive");
    CurrentDirectoryKeeper keeper;
    ASSERT_EQ(os::chdir(directory.c_str()), 0);
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(directory[0])));
    EXPECT_EQ(processVariable(std::string("=") + drive + ":"), fs::current_path().string());
#else
    GTEST_SKIP() << "without drives there is no drive variable to record";
#endif
}

}  // namespace
