// perror: the message, ": ", the runtime's text for the error number and a line end, as one
// line that threads failing at once never interleave.
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "os.h"
#include "scratch_directory.h"
#include "stderr_capture.h"

namespace {

// Passed to perror without a colon or a line end, since both are expected to come from perror
// itself.
const char* const kMessage = "Problem in getting file info";

// Points standard error at a file in a fresh directory, makes one perror call and returns the text
// that finish() hands back.
std::string lineFor(int error, const char* message) {
    ScratchDirectory scratch;
    StandardErrorCapture capture(scratch.path("stderr.txt"));
    // Set after the directory and the capture are ready, because their own system calls may change
    // errno. perror reads it on the next line.
    errno = error;
    os::perror(message);
    return capture.finish();
}

TEST(ErrorLine, TheLineIsTheMessageAndTheRuntimesTextForTheErrorNumber) {
    struct Case {
        int error;
        const char* message;
        const char* line;
    };
    // 1000 and -1 are numbers the runtime has no text for, and both give "Unknown error". With an
    // empty message the ": " goes too, so the line starts with the runtime's text.
    const Case cases[] = {
        {ENOENT, kMessage, "Problem in getting file info: No such file or directory\n"},
        {EACCES, kMessage, "Problem in getting file info: Permission denied\n"},
        {1000, kMessage, "Problem in getting file info: Unknown error\n"},
        {-1, kMessage, "Problem in getting file info: Unknown error\n"},
        {ENOENT, "", "No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("error " + std::to_string(c.error) + ", message \"" + c.message + "\"");
        EXPECT_EQ(lineFor(c.error, c.message), c.line);
    }
}

TEST(ErrorLine, AFailedStatReportsNotFound) {
    ScratchDirectory scratch;
    StandardErrorCapture capture(scratch.path("stderr.txt"));
    os::FileStatus status{0};
    // Here errno comes from the failed call, so nothing that could change it may stand between
    // stat and perror.
    ASSERT_EQ(os::stat(scratch.path("missing").c_str(), &status), -1);
    os::perror(kMessage);
    EXPECT_EQ(capture.finish(), "Problem in getting file info: No such file or directory\n");
}

TEST(ErrorLine, LinesOfThreadsFailingAtOnceDoNotInterleave) {
    constexpr int kThreads = 8;
    constexpr int kLines = 100;
    ScratchDirectory scratch;
    // Declared outside the block so that the text outlives the capture, which ends before the
    // lines are checked.
    std::string written;
    {
        StandardErrorCapture capture(scratch.path("stderr.txt"));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([] {
                for (int i = 0; i < kLines; ++i) {
                    // errno belongs to each thread, so a value set in the main thread would not be
                    // seen here.
                    errno = ENOENT;
                    os::perror(kMessage);
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        written = capture.finish();
    }
    std::istringstream lines(written);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        ASSERT_EQ(line, "Problem in getting file info: No such file or directory")
            << "line " << count;
    // A torn line fails the comparison above; a lost or doubled one shows only here, where 8
    // threads of 100 lines must give 800.
    EXPECT_EQ(count, kThreads * kLines);
}

}  // namespace
