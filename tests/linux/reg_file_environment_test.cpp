// Seeding and saving through the environment, in processes of their own: the files that
// DUZ64IZU221_REGISTRY names are loaded before the first registry call, bad ones are named on
// standard error, and the registry is saved to DUZ64IZU221_REGISTRY_SAVE when the process ends.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "raw_registry.h"
#include "reg_file_support.h"
#include "scratch_directory.h"

namespace {

struct ChildRun {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where and how the child runs, beyond its variables and arguments.
struct ChildSetting {
    std::string folder;      // its current directory, when given
    rlim_t addressSpace = 0;  // its address space's limit in bytes, when given
    bool errorsNowhere = false;  // standard error a pipe that no one reads, closed at its end
    rlim_t fileSize = 0;  // the most bytes a file it writes may hold, when given
};

// Runs the child with only the variables given, its output and errors caught in files.
ChildRun runChild(const ScratchDirectory& scratch, const std::vector<std::string>& variables,
                  const std::vector<std::string>& args, const ChildSetting& setting = {}) {
    const std::string out = scratch.path("child.out"), err = scratch.path("child.err");
    std::vector<std::string> argStrings{DUZ_REG_FILE_CHILD};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = variables;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
        int ends[2];
        if (setting.errorsNowhere && (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], 2) < 0))
            _exit(126);
        signal(SIGPIPE, SIG_DFL);
        if (!setting.folder.empty() && chdir(setting.folder.c_str()) != 0) _exit(126);
        const rlimit limit{setting.addressSpace, setting.addressSpace};
        if (setting.addressSpace && setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        // Past the limit a write fails with EFBIG rather than ending the process.
        const rlimit sizeLimit{setting.fileSize, setting.fileSize};
        if (setting.fileSize && (signal(SIGXFSZ, SIG_IGN) == SIG_ERR ||
                                 setrlimit(RLIMIT_FSIZE, &sizeLimit) != 0))
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    ChildRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

void writeFile(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

const char kApp[] = "Software\\Example Corp\\Example App";

// A saved registry file as UTF-8 text, to look for lines in.
std::string savedText(const std::string& path) {
    const std::string bytes = slurp(path);
    return fromUtf16File(std::vector<BYTE>(bytes.begin(), bytes.end()));
}

// The key and the value that the child writes before it ends, as a save writes them.
const char kChildsWrite[] =
    "\r\n[HKEY_CURRENT_USER\\Software\\DuzRegFileChild]\r\n\"written\"=\"by the child\"\r\n";

TEST(RegFileEnvironment, TheNamedFilesAreLoadedBeforeTheFirstCallAndBadOnesAreNamed) {
    ScratchDirectory scratch;
    const std::string second = scratch.path("second.reg"), bad = scratch.path("bad.reg");
    const std::string missing = scratch.path("missing.reg");
    // A later file changes what an earlier one set; a bad file changes nothing.
    writeFile(second, utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                                u"[HKEY_CURRENT_USER\\Software\\Example Corp\\Example App]\r\n"
                                u"\"MaxRetries\"=dword:00000009\r\n"));
    writeFile(bad, bytesOf("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Example Corp\\Example App]\r\n"
                           "\"MaxRetries\"=dword:7\r\n\"Broken\"=\r\n"));
    const std::string files = std::string(DUZ_EXAMPLE_REG) + ":" + bad + "::" + missing + ":" + second;
    // What every process seeded with those files says of the two it cannot load.
    const std::string badFileLines =
        "Duz64Izu221: registry file " + bad +
        ", line 4: the data is neither a string, dword:, hex: nor hex(N):; nothing loaded from it\n"
        "Duz64Izu221: registry file " + missing +
        ": cannot be read (No such file or directory); nothing loaded from it\n";
    const struct {
        const char* name;
        const char* expected;
    } reads[] = {
        {"MaxRetries", "4 09 00 00 00\n"},
        {"Greeting", "1 47 72 fc df 65 2c 20 93 66 72 69 65 6e 64 94 00\n"},  // "Grüße, “friend”"
        {"DataDir", "2 25 41 50 50 44 41 54 41 25 5c 45 78 61 6d 70 6c 65 00\n"},
        {"Obsolete", "no value\n"},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.name);
        const ChildRun run = runChild(scratch, {"DUZ64IZU221_REGISTRY=" + files}, {"return", "HKCU", kApp, r.name});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, r.expected);
        EXPECT_EQ(run.err, badFileLines);
    }
    // Threads that make the first registry call at once wait for one load.
    const ChildRun threads = runChild(scratch, {"DUZ64IZU221_REGISTRY=" + files},
                                      {"threads", "HKCU", kApp, "MaxRetries"});
    EXPECT_EQ(threads.out, "4 09 00 00 00\n");
    EXPECT_EQ(threads.err, badFileLines);
    const ChildRun machine = runChild(scratch, {"DUZ64IZU221_REGISTRY=" + files},
                                 {"return", "HKLM", kApp, "Edition"});
    EXPECT_EQ(machine.out, "1 50 72 6f 66 65 73 73 69 6f 6e 61 6c 00\n");
    // A FIFO that no one opens to write holds the first call only for a while.
    const std::string fifo = scratch.path("fifo.reg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ChildRun unwritten = runChild(scratch, {"DUZ64IZU221_REGISTRY=" + fifo},
                                        {"return", "HKCU", kApp, "MaxRetries"});
    EXPECT_EQ(unwritten.status, 0);
    EXPECT_EQ(unwritten.out, "no key\n");
    EXPECT_EQ(unwritten.err, "Duz64Izu221: registry file " + fifo +
                                 ": nothing was written to it; nothing loaded from it\n");
    const ChildRun unseeded = runChild(scratch, {}, {"return", "HKCU", kApp, "MaxRetries"});
    EXPECT_EQ(unseeded.out, "no key\n");
    EXPECT_EQ(unseeded.err, "");
}

// The save happens however the process ends normally; seeding from the saved file and saving
// again gives the same file.
TEST(RegFileEnvironment, TheRegistryIsSavedAtExitAndLoadsBackToTheSameFile) {
    for (const char* ending : {"return", "exit"}) {
        SCOPED_TRACE(ending);
        ScratchDirectory scratch;
        const std::string saved = scratch.path("saved.reg"), again = scratch.path("again.reg");
        writeFile(saved, bytesOf("an old file, replaced whole"));
        const ChildRun first = runChild(scratch,
                                   {std::string("DUZ64IZU221_REGISTRY=") + DUZ_EXAMPLE_REG,
                                    "DUZ64IZU221_REGISTRY_SAVE=" + saved},
                                   {ending, "HKCU", kApp, "MaxRetries"});
        EXPECT_EQ(first.status, 0);
        EXPECT_EQ(first.err, "");
        const std::string firstText = slurp(saved), readable = savedText(saved);
        EXPECT_NE(readable.find(kChildsWrite), std::string::npos) << readable;
        EXPECT_NE(readable.find("\"MaxRetries\"=dword:00000005\r\n"), std::string::npos);
        EXPECT_NE(readable.find("\"Greeting\"=\"Grüße, “friend”\"\r\n"), std::string::npos);

        const ChildRun second = runChild(scratch,
                                    {"DUZ64IZU221_REGISTRY=" + saved, "DUZ64IZU221_REGISTRY_SAVE=" + again},
                                    {ending, "HKCU", "Software\\DuzRegFileChild", "written"});
        EXPECT_EQ(second.out, "1 62 79 20 74 68 65 20 63 68 69 6c 64 00\n");
        EXPECT_EQ(second.err, "");
        EXPECT_EQ(slurp(again), firstText);
        EXPECT_EQ(scratch.entryCount(), 4u);  // the two saves and the child's output files, nothing else
    }
}

// Only the process that made the registry saves it: a copy forked from it, which ends after
// the process it was forked from has made a change and saved, leaves that save as it is.
TEST(RegFileEnvironment, AForkedCopyThatEndsLaterDoesNotSaveOverTheProcessItCameFrom) {
    ScratchDirectory scratch;
    const std::string saved = scratch.path("saved.reg");
    // Held open by the child and its forked copy alone once the test lets go of its end, so
    // the other end reads to its end when both have ended, exit handlers and all.
    int ended[2];
    ASSERT_EQ(::pipe2(ended, O_CLOEXEC), 0);
    ASSERT_EQ(::fcntl(ended[1], F_SETFD, 0), 0);
    const ChildRun run = runChild(scratch,
                                  {std::string("DUZ64IZU221_REGISTRY=") + DUZ_EXAMPLE_REG,
                                   "DUZ64IZU221_REGISTRY_SAVE=" + saved},
                                  {"fork", "HKCU", kApp, "MaxRetries"});
    ::close(ended[1]);
    char byte;
    while (::read(ended[0], &byte, 1) > 0) {
    }
    ::close(ended[0]);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(slurp(scratch.path("child.out")), "4 05 00 00 00\nthe fork ends\n");
    EXPECT_EQ(slurp(scratch.path("child.err")), "");
    const std::string readable = savedText(saved);
    EXPECT_NE(readable.find(kChildsWrite), std::string::npos) << readable;
    EXPECT_EQ(readable.find("forked"), std::string::npos) << readable;
    EXPECT_EQ(scratch.entryCount(), 3u);  // the save and the child's output files, nothing else
}

// A save that fails says so and changes neither the exit status nor the folder.
TEST(RegFileEnvironment, ASaveThatFailsLeavesTheExitStatusAndTheFolder) {
    for (const char* ending : {"return", "exit"}) {
        SCOPED_TRACE(ending);
        ScratchDirectory scratch;
        const std::string overFolder = scratch.directory("folder.reg");
        const ChildRun run = runChild(scratch, {"DUZ64IZU221_REGISTRY_SAVE=" + overFolder},
                                      {ending, "HKCU", kApp, "MaxRetries"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "no key\n");
        EXPECT_EQ(run.err, "Duz64Izu221: registry file " + overFolder +
                               ": cannot be written (Is a directory)\n");
        EXPECT_TRUE(std::filesystem::is_empty(overFolder));
        // A standard error that no one reads takes the lines without a SIGPIPE ending the
        // process.
        const ChildRun unheard = runChild(
            scratch, {"DUZ64IZU221_REGISTRY=" + scratch.path("missing.reg"),
                      "DUZ64IZU221_REGISTRY_SAVE=" + overFolder},
            {ending, "HKCU", kApp, "MaxRetries"}, ChildSetting{"", 0, true});
        EXPECT_EQ(unheard.status, 0);
        EXPECT_EQ(unheard.out, "no key\n");
        EXPECT_EQ(scratch.entryCount(), 3u);  // the folder and the child's output files, nothing else
    }
}

// A write that fails partway leaves the old file and no new one.
TEST(RegFileEnvironment, ASaveWhoseWritingFailsKeepsTheOldFile) {
    ScratchDirectory scratch;
    const std::string saved = scratch.path("saved.reg");
    writeFile(saved, bytesOf("the old file"));
    const ChildRun run = runChild(scratch,
                                  {std::string("DUZ64IZU221_REGISTRY=") + DUZ_EXAMPLE_REG,
                                   "DUZ64IZU221_REGISTRY_SAVE=" + saved},
                                  {"return", "HKCU", kApp, "MaxRetries"}, ChildSetting{"", 0, false, 1024});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "4 05 00 00 00\n");
    EXPECT_EQ(run.err, "Duz64Izu221: registry file " + saved + ": cannot be written (File too large)\n");
    EXPECT_EQ(slurp(saved), "the old file");
    EXPECT_EQ(scratch.entryCount(), 3u);  // the old file and the child's output files, nothing else
}

// Relative names are found from the directory the process started in, wherever it moves
// before its first registry call or before it ends.
TEST(RegFileEnvironment, RelativeNamesStayWithTheStartDirectory) {
    for (const char* ending : {"cd-before", "cd-after"}) {
        SCOPED_TRACE(ending);
        ScratchDirectory scratch;
        const std::string start = scratch.directory("start");
        const auto seed = [](const std::string& path, const char* retries) {
            writeFile(path, bytesOf(std::string("REGEDIT4\r\n[HKEY_CURRENT_USER\\") + kApp +
                                    "]\r\n\"MaxRetries\"=dword:" + retries + "\r\n"));
        };
        seed(start + "/seed.reg", "00000007");
        seed(scratch.path("seed.reg"), "00000001");  // where the process moves to
        const ChildRun run = runChild(
            scratch, {"DUZ64IZU221_REGISTRY=seed.reg", "DUZ64IZU221_REGISTRY_SAVE=saved.reg"},
            {ending, "HKCU", kApp, "MaxRetries"}, ChildSetting{start});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "4 07 00 00 00\n");
        EXPECT_EQ(run.err, "");
        EXPECT_NE(savedText(start + "/saved.reg").find("\"MaxRetries\"=dword:00000007\r\n"),
                  std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(scratch.path("saved.reg")));
    }
}

// Out of memory, the load and the save each write their line once and the process goes on
// and ends as it would: here an endless file fills the memory that the process may have, and
// the save of a value larger than what is left.
TEST(RegFileEnvironment, RunningOutOfMemoryGivesEachLineOnceAndNothingElse) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    ScratchDirectory scratch;
    const std::string saved = scratch.path("saved.reg");
    writeFile(saved, bytesOf("the old file"));
    const ChildRun run = runChild(
        scratch, {"DUZ64IZU221_REGISTRY=/dev/zero", "DUZ64IZU221_REGISTRY_SAVE=" + saved},
        {"huge", "HKCU", kApp, "MaxRetries"}, ChildSetting{"", rlim_t{448} << 20});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "no key\n");
    EXPECT_EQ(run.err,
              "Duz64Izu221: registry file /dev/zero: cannot be read (Cannot allocate memory); "
              "nothing loaded from it\n"
              "Duz64Izu221: registry file " + saved + ": cannot be written (Cannot allocate memory)\n");
    EXPECT_EQ(slurp(saved), "the old file");
    EXPECT_EQ(scratch.entryCount(), 3u);  // the old file and the child's output files, nothing else
}

}  // namespace
