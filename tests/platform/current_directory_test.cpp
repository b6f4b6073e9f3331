// chdir: 0 when the directory could be entered, -1 and the directory unchanged when not;
// relative paths from the current directory; on Windows the drive's "=C:" variable.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// The drive variable of a directory, where there are drives.
std::optional<std::string> driveVariable(const std::string& directory) {
#ifdef _WIN32
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(directory[0])));
    return processVariable(std::string("=") + drive + ":");
#else
    static_cast<void>(directory);
    return std::nullopt;
#endif
}

// Wine enters the devices with SetCurrentDirectoryA and reads back "NUL" (and so on), which
// Windows refuses; on Linux they are names of directories that do not exist.
TEST(CurrentDirectory, ADeviceNameIsNoDirectory) {
    ScratchDirectory scratch;
    const std::string start = scratch.directory("start");
    CurrentDirectoryKeeper keeper;
    ASSERT_EQ(os::chdir(start.c_str()), 0);
    const fs::path before = fs::current_path();
    const std::optional<std::string> variableBefore = driveVariable(before.string());
    for (const char* device : {"NUL", "COM1", "AUX", "C:\\NUL", "nul"}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(os::chdir(device), -1);
        EXPECT_EQ(fs::current_path(), before);
        EXPECT_EQ(driveVariable(before.string()), variableBefore);
#ifdef _WIN32
        EXPECT_EQ(processVariable("=N:"), std::nullopt);
#endif
    }
}

// The current directory, read with GetCurrentDirectoryW on Windows, where the runtime's
// current_path garbles one longer than MAX_PATH.
fs::path currentDirectory() {
#ifdef _WIN32
    std::wstring buffer(GetCurrentDirectoryW(0, nullptr), L'\0');
    buffer.resize(GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data()));
    return buffer;
#else
    return fs::current_path();
#endif
}

// A directory whose path is longer than MAX_PATH, entered one name at a time (Wine refuses
// such a path given whole), is read back whole and recorded.
TEST(CurrentDirectory, ADirectoryWithALongPathIsEnteredAndRecorded) {
    ScratchDirectory scratch;
    const std::string name(40, 'd');
    fs::path made = scratch.path();
    std::vector<fs::path> levels;
    while (made.string().size() <= 300) {
        made /= name;
        levels.push_back(made);
    }
    fs::create_directories(made);
    CurrentDirectoryKeeper keeper;
    ASSERT_EQ(os::chdir(scratch.path().c_str()), 0);
    for (const fs::path& level : levels) {
        SCOPED_TRACE(level.string().size());
        ASSERT_EQ(os::chdir(name.c_str()), 0);
        EXPECT_EQ(currentDirectory(), level);
#ifdef _WIN32
        EXPECT_EQ(driveVariable(level.string()), level.string());
#endif
    }
    for (size_t i = levels.size() - 1; i > 0; --i) {
        ASSERT_EQ(os::chdir(".."), 0);
        EXPECT_EQ(currentDirectory(), levels[i - 1]);
    }
}

// Threads changing the directory at once: after each round the drive variable names the
// directory that is current, the one of whichever thread changed last.
TEST(CurrentDirectory, ConcurrentChangesLeaveTheDriveVariableRight) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    ScratchDirectory scratch;
    std::vector<std::string> directories;
    for (int t = 0; t < kThreads; ++t)
        directories.push_back(scratch.directory("thread" + std::to_string(t)));
    CurrentDirectoryKeeper keeper;
    int stale = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> failed{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < 4; ++i)
                    if (os::chdir(directories[static_cast<size_t>(t)].c_str()) != 0) ++failed;
            });
        for (std::thread& thread : threads) thread.join();
        ASSERT_EQ(failed.load(), 0);
        const std::string current = fs::current_path().string();
#ifdef _WIN32
        if (driveVariable(current) != current) ++stale;
#else
        if (std::none_of(directories.begin(), directories.end(),
                         [&](const std::string& d) { return fs::equivalent(d, current); }))
            ++stale;
#endif
    }
    EXPECT_EQ(stale, 0) << "rounds in " << kRounds << " that ended with another directory recorded";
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
