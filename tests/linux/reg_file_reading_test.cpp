// What a registry file is read from: anything that can be read, a FIFO or a pipe too, up to
// 1 GiB; more loads nothing, with its line, and so does a FIFO or pipe that gives nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "raw_registry.h"
#include "reg_file_support.h"
#include "scratch_directory.h"
#include "stderr_capture.h"

using namespace std::string_view_literals;

using namespace duz::stand_in;

namespace {

const char kKey[] = "Software\\DuzRegFileReading";
const std::string kFile = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\DuzRegFileReading]\r\n"
                          "\"v\"=\"read\"\r\n";

bool writeAll(int fd, const std::string& text) {
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// The file's value is in the registry; then it is removed again.
void expectTheFileLoaded() {
    EXPECT_EQ(describe(readRawValue(HKEY_CURRENT_USER, kKey, "v")),
              describe(storedValue(REG_SZ, bytesOf("read\0"sv))));
    const std::string text = "REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\DuzRegFileReading]\r\n";
    ASSERT_TRUE(loadBytesIntoStore("wipe.reg", bytesOf(text).data(), text.size()));
}

// Loads the FIFO while a thread opens it for writing and, after the delay, writes the file.
void expectLoadedFromAWriter(const std::string& fifo, std::chrono::milliseconds delay) {
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        std::this_thread::sleep_for(delay);
        EXPECT_TRUE(fd >= 0 && writeAll(fd, kFile));
        ::close(fd);
    });
    EXPECT_TRUE(loadIntoStore(fifo.c_str()));
    writer.join();
    expectTheFileLoaded();
}

TEST(RegFileReading, AFifoAndAPipeLoadAsAFileDoes) {
    ScratchDirectory scratch;
    {
        SCOPED_TRACE("a FIFO");
        const std::string fifo = scratch.path("fifo.reg");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        expectLoadedFromAWriter(fifo, std::chrono::milliseconds(0));
    }
    {
        SCOPED_TRACE("a pipe, as a shell's process substitution hands it on");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_TRUE(writeAll(ends[1], kFile));
        ::close(ends[1]);
        EXPECT_TRUE(loadIntoStore(("/dev/fd/" + std::to_string(ends[0])).c_str()));
        ::close(ends[0]);
        expectTheFileLoaded();
    }
}

// A FIFO or pipe is read for as long as it has a writer, however slow; one with none, or
// whose writer wrote nothing, loads nothing and says so, and the call returns soon after.
TEST(RegFileReading, AFifoOrPipeWithNothingWrittenLoadsNothingAndReturns) {
    ScratchDirectory scratch;
    const std::string fifo = scratch.path("fifo.reg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        SCOPED_TRACE("a writer that writes only after the wait for one is over");
        expectLoadedFromAWriter(fifo, std::chrono::milliseconds(2500));
    }
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    const std::string emptyPipe = "/dev/fd/" + std::to_string(ends[0]);
    for (const std::string& input : {fifo, emptyPipe}) {
        SCOPED_TRACE(input);
        StandardErrorCapture capture(scratch.path("stderr.txt"));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(loadIntoStore(input.c_str()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(capture.finish(), "Duz64Izu221: registry file " + input +
                                        ": nothing was written to it; nothing loaded from it\n");
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kKey));
    }
    ::close(ends[0]);
}

// A regular file is measured before it is read; an endless input is read up to the bound.
TEST(RegFileReading, MoreThanOneGibibyteLoadsNothing) {
    ScratchDirectory scratch;
    const std::string large = scratch.path("large.reg");
    {
        const int fd = ::open(large.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        // Its text begins right; only its size is too much, most of it a hole that takes no
        // room on the disk.
        ASSERT_TRUE(writeAll(fd, kFile));
        ASSERT_EQ(::ftruncate(fd, (off_t{1} << 30) + 1), 0);
        ::close(fd);
    }
    std::vector<std::string> inputs{large};
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Reading a whole GiB takes the sanitizers' builds too long; the plain build shows it.
    inputs.push_back("/dev/zero");
#endif
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        StandardErrorCapture capture(scratch.path("stderr.txt"));
        EXPECT_FALSE(loadIntoStore(input.c_str()));
        EXPECT_EQ(capture.finish(), "Duz64Izu221: registry file " + input +
                                        ": holds more than 1 GiB; nothing loaded from it\n");
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kKey));
    }
}

}  // namespace
