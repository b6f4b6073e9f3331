/*
 * Runs an attempt once per table entry with standard error captured and compares the whole
 * capture, so an extra line fails a file as surely as a missing or differently worded one.
 */
#include "refused_files.h"

#include <gtest/gtest.h>

#include "scratch_directory.h"
#include "stderr_capture.h"

void expectEachRefused(const std::function<bool(const char*)>& attempt, const char* doing,
                       const char* after, const std::vector<RefusedFile>& files) {
    ScratchDirectory captures;
    for (const RefusedFile& f : files) {
        SCOPED_TRACE(f.file);
        StandardErrorCapture capture(captures.path("stderr.txt"));
        EXPECT_FALSE(attempt(f.file.c_str()));
        EXPECT_EQ(capture.finish(), "Duz64Izu221: registry file " + f.file + ": cannot be " +
                                        doing + " (" + f.reason + ")" + after + "\n");
    }
}
