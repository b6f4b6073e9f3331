// Saving the registry in the version 5 format: the registry editor's layout, and a round trip
// that gives back the same file and the same values.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "raw_registry.h"
#include "refused_files.h"
#include "reg_file_support.h"
#include "scratch_directory.h"
#include "stderr_capture.h"
#include "target.h"

using namespace std::string_view_literals;

using namespace duz::stand_in;

namespace {

// Binary mode keeps the zero bytes and CR LF of UTF-16 text as they are. A file that cannot be
// opened gives an empty vector rather than a failure, so the callers check the save itself first.
std::vector<BYTE> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What an open file holds from its start; nothing for no file, or for a FIFO that no one
// writes.
std::string contentOf(int fd) {
    // Reading by offset leaves the descriptor's own position alone, so two calls on one descriptor
    // both start at byte 0 and can be compared. The offset is the length gathered so far: after a
    // full first chunk it is 256. A descriptor of -1 ends the loop before any read.
    std::string content;
    char chunk[256];
    for (ssize_t got; fd >= 0 && (got = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(content.size()))) > 0;)
        content.append(chunk, static_cast<size_t>(got));
    return content;
}

// The range is half open: range(9, 13) gives 09 0a 0b 0c, and range(0, 256) ends with ff. The
// counter is an int because a BYTE would wrap to 0 before reaching 256.
std::vector<BYTE> range(int from, int to) {
    std::vector<BYTE> bytes;
    for (int b = from; b < to; ++b) bytes.push_back(static_cast<BYTE>(b));
    return bytes;
}

// Parses the text as UTF-8 without a byte-order mark and applies the changes to the private tree,
// so the store stays untouched. A text that does not parse changes nothing. The assertion then
// leaves only this helper, and the calling test goes on with the tree as it was.
void load(PrivateRegistry& registry, const std::string& text) {
    std::vector<RegFileChange> changes;
    RegFileProblem problem;
    const std::vector<BYTE> bytes = utf8File(text, false);
    ASSERT_TRUE(parseRegFile(bytes.data(), bytes.size(), &changes, &problem))
        << problem.line << ": " << problem.what;
    applyRegFile(changes, registry.roots);
}

// The input differs from the expected output in line ends, order, letter case and line length, so
// a save that merely echoed what was loaded would fail.
TEST(RegFileSave, TheLayoutIsTheRegistryEditorsInUtf16WithCrLf) {
    PrivateRegistry registry;
    // The 53 bytes of "b" stand on one input line, split only in the C++ source, so the folding in
    // the output comes from the save. The roots and values are out of order, and the dword has
    // capital digits.
    load(registry,
         "Windows Registry Editor Version 5.00\n"
         "[HKEY_CURRENT_USER\\Software\\App]\n"
         "\"b\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,"
         "19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,30,31,32,33,34\n"
         "@=\"d \\\\ \\\" \xc3\xa9\"\n"
         "\"Name\"=dword:0000ABCD\n"
         "\"e\"=hex(2):25,00,58,00,25,00,00,00\n"
         "\"m\"=hex(7):61,00,00,00,00,00\n"
         "\"q\"=hex(b):01,00,00,00,00,00,00,00\n"
         "\"s0\"=hex(1):\n"
         "\"sz\"=hex(1):61,00,00,00,62,00,00,00\n"
         "\"crlf\"=hex(1):61,00,0d,00,0a,00,00,00\n"
         "\"short\"=hex(4):01,02\n"
         "\"n\"=hex(0):\n"
         "[HKEY_CLASSES_ROOT\\.txt]\n@=\"txtfile\"\n"
         "[HKEY_LOCAL_MACHINE\\Software\\App]\n"
         "[HKEY_CURRENT_CONFIG\\Cfg]\n");
    // The default value comes first and the others follow by name without regard to case: "Name"
    // stands between "n" and "q", while an order by byte would put it before "b". The first line
    // of "b" takes 8 characters of name and type, 23 bytes of 3 characters and the backslash, 78
    // in all; the second takes 2 spaces, 25 bytes and the backslash, again 78. Strings that quotes
    // cannot carry, with an inner zero, a line break or no terminator, stay hex(1), and a two-byte
    // dword stays hex(4). Keys without values still get a heading.
    const std::string expected =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n[HKEY_CLASSES_ROOT]\r\n"
        "\r\n[HKEY_CLASSES_ROOT\\.txt]\r\n@=\"txtfile\"\r\n"
        "\r\n[HKEY_CURRENT_USER]\r\n"
        "\r\n[HKEY_CURRENT_USER\\Software]\r\n"
        "\r\n[HKEY_CURRENT_USER\\Software\\App]\r\n"
        "@=\"d \\\\ \\\" \xc3\xa9\"\r\n"
        "\"b\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\r\n"
        "  17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,\\\r\n"
        "  30,31,32,33,34\r\n"
        "\"crlf\"=hex(1):61,00,0d,00,0a,00,00,00\r\n"
        "\"e\"=hex(2):25,00,58,00,25,00,00,00\r\n"
        "\"m\"=hex(7):61,00,00,00,00,00\r\n"
        "\"n\"=hex(0):\r\n"
        "\"Name\"=dword:0000abcd\r\n"
        "\"q\"=hex(b):01,00,00,00,00,00,00,00\r\n"
        "\"s0\"=hex(1):\r\n"
        "\"short\"=hex(4):01,02\r\n"
        "\"sz\"=hex(1):61,00,00,00,62,00,00,00\r\n"
        "\r\n[HKEY_LOCAL_MACHINE]\r\n"
        "\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n"
        "\r\n[HKEY_LOCAL_MACHINE\\Software\\App]\r\n"
        "\r\n[HKEY_LOCAL_MACHINE\\System]\r\n"
        "\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet]\r\n"
        "\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles]\r\n"
        "\r\n[HKEY_USERS]\r\n"
        "\r\n[HKEY_USERS\\.Default]\r\n"
        "\r\n[HKEY_CURRENT_CONFIG]\r\n"
        "\r\n[HKEY_CURRENT_CONFIG\\Cfg]\r\n"
        "\r\n";
    const std::vector<BYTE> saved = regFileOf(registry.roots);
    // Stops the test here when there are fewer than two bytes, since the next lines index them. FF
    // FE is the little-endian UTF-16 mark.
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[0], 0xFF);
    EXPECT_EQ(saved[1], 0xFE);
    EXPECT_EQ(fromUtf16File(saved), expected);
}

// Values as the ANSI routines store them: every byte of the code page, zero bytes inside
// strings, line breaks, long data and names that need escapes.
void setAwkwardValues(HKEY root, const std::string& path) {
    // This string starts with a zero byte and has none at its end, so neither its length nor its
    // terminator can be inferred from its content.
    setValue(root, path, "all bytes", REG_SZ, range(0, 256));
    setValue(root, path, "all bytes, binary", REG_BINARY, range(0, 256));
    // The counterpart with a proper terminator: 0x20 to 0xff and then one zero, so no zero or line
    // break lies inside the string.
    setValue(root, path, "high bytes", REG_SZ, [] { auto b = range(0x20, 256); b.push_back(0); return b; }());
    setValue(root, path, "expand", REG_EXPAND_SZ, range(0x7f, 0xa1));
    // The sv literal keeps the zeros that a plain C string would stop at, so all five bytes are
    // stored.
    setValue(root, path, "multi", REG_MULTI_SZ, bytesOf("a\0\x80\0\0"sv));
    setValue(root, path, "lines", REG_SZ, bytesOf("a\r\nb\0"sv));
    setValue(root, path, "empty sz", REG_SZ, {});
    // Three bytes, 01 02 03, under a type that normally has four: the dword form cannot show the
    // missing byte, so type and length must survive by another form.
    setValue(root, path, "three", REG_DWORD, range(1, 4));
    setValue(root, path, "big type", 0x12345678, range(0, 3));
    // The quote and the backslash occur in both the name and the data, so escaping is tried on
    // either side of the equals sign.
    setValue(root, path, "q\"u\\o\xe9", REG_SZ, bytesOf("\"\\\x81\x9d\0"sv));
    // The empty name is the key's default value, written as @ in the file.
    setValue(root, path, "", REG_SZ, bytesOf("default\0"sv));
    // The bracket inside the key name means that a heading cannot be taken to end at the first
    // "]". The two bytes above 0x7f try the conversion of key names as well as value names.
    setValue(root, path + "\\Sub]Key\\K\xe9y\x80", "v", REG_DWORD, range(9, 13));
}

// The values are described before the save, wiped from the store, loaded from the first file and
// saved again. Comparing the two files alone would miss a loss that both saves share, so the
// values are also compared with their first descriptions.
TEST(RegFileSave, SavingLoadingAndSavingAgainGivesTheSameFileAndValues) {
    ScratchDirectory scratch;
    const std::string path = "Software\\DuzRegFileRoundTrip";
    setAwkwardValues(HKEY_CURRENT_USER, path);
    setAwkwardValues(HKEY_LOCAL_MACHINE, path);
    const char* const names[] = {"all bytes", "all bytes, binary", "high bytes", "expand", "multi",
                                 "lines", "empty sz", "three", "big type", "q\"u\\o\xe9", ""};
    // Read from one root only: both roots were given the same values, so these descriptions serve
    // for the checks of both below.
    std::vector<std::string> before;
    for (const char* name : names) before.push_back(describe(readRawValue(HKEY_CURRENT_USER, path, name)));

    const std::string first = scratch.path("first.reg"), second = scratch.path("second.reg");
    ASSERT_TRUE(saveRegFile(first.c_str()));
    // A heading with a minus sign deletes the key with all below it, which clears the values and
    // the nested key in one step.
    const std::string wipe = "REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\DuzRegFileRoundTrip]\r\n"
                             "[-HKEY_LOCAL_MACHINE\\Software\\DuzRegFileRoundTrip]\r\n";
    ASSERT_TRUE(loadBytesIntoStore("wipe.reg", bytesOf(wipe).data(), wipe.size()));
    // Without this check, values left over from before the wipe could pass for values that the
    // load brought back.
    ASSERT_FALSE(keyExists(HKEY_CURRENT_USER, path));
    ASSERT_TRUE(loadIntoStore(first.c_str()));
    ASSERT_TRUE(saveRegFile(second.c_str()));

    const std::vector<BYTE> a = readFile(first), b = readFile(second);
    EXPECT_EQ(a, b);
    // Compares the same files as text, so that a difference shows up as readable lines beside the
    // byte dump of the check above.
    EXPECT_EQ(fromUtf16File(a), fromUtf16File(b));
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(describe(readRawValue(HKEY_CURRENT_USER, path, names[i])), before[i]);
        EXPECT_EQ(describe(readRawValue(HKEY_LOCAL_MACHINE, path, names[i])), before[i]);
    }
    // The nested key is not under the names checked in the loop, so its path and its four data
    // bytes are checked separately.
    EXPECT_EQ(describe(readRawValue(HKEY_CURRENT_USER, path + "\\Sub]Key\\K\xe9y\x80", "v")),
              describe(storedValue(REG_DWORD, range(9, 13))));
    // Nothing is left beside the file.
    EXPECT_EQ(scratch.entryCount(), 2u);
    // The store outlives this test, so the keys are removed again for the tests that run after it
    // in the same process.
    ASSERT_TRUE(loadBytesIntoStore("wipe.reg", bytesOf(wipe).data(), wipe.size()));
}

// A key whose name holds a line break goes with its whole tree, each key and value of it
// counted; everything beside it stays.
TEST(RegFileSave, NamesWithLineBreaksAreLeftOutWithWhatLiesBelowAndCounted) {
    ScratchDirectory scratch;
    // The key name holds a bare CR, while the other names hold a bare LF, so each of the two
    // characters is shown to count as a line break.
    const std::string base = "Software\\DuzRegFileBreaks", broken = base + "\\c\rd";
    setValue(HKEY_CURRENT_USER, base, "a\nb", REG_SZ, bytesOf("x\0"sv));
    setValue(HKEY_CURRENT_USER, base, "kept", REG_SZ, bytesOf("k\0"sv));
    setValue(HKEY_CURRENT_USER, broken, "v", REG_SZ, bytesOf("x\0"sv));
    setValue(HKEY_CURRENT_USER, broken + "\\below", "x", REG_SZ, bytesOf("x\0"sv));
    setValue(HKEY_CURRENT_USER, broken + "\\below", "y\n", REG_SZ, bytesOf("x\0"sv));
    // "deeper" has a clean name and no values, yet counts as one because of the key above it.
    // "e\nf" lies under a broken key and is broken itself, and still counts once.
    setValue(HKEY_CURRENT_USER, broken + "\\below\\deeper\\e\nf", "z", REG_SZ, bytesOf("x\0"sv));
    setValue(HKEY_CURRENT_USER, base + "\\sibling", "s", REG_SZ, bytesOf("x\0"sv));
    setValue(HKEY_CURRENT_USER, base + "\\sibling\\g\nh", "t", REG_SZ, bytesOf("x\0"sv));
    const std::string file = scratch.path("breaks.reg");
    // The capture must begin before the save, whose message goes to standard error. Leaving names
    // out is not a failure: the save still returns true.
    StandardErrorCapture capture(scratch.path("stderr.txt"));
    EXPECT_TRUE(saveRegFile(file.c_str()));
    // "a\nb"; "c\rd" with "v", "below" with "x" and "y\n", "deeper", "e\nf" with "z"; "g\nh"
    // with "t".
    EXPECT_EQ(capture.finish(), "Duz64Izu221: registry file " + file +
                                    ": 11 keys or values left out, whose name or the name of a "
                                    "key above them holds a line break\n");
    const std::string text = fromUtf16File(readFile(file));
    // The match is one unbroken stretch: "kept" directly after its heading shows that "a\nb" was
    // not written, and the sibling's heading directly after "kept" shows the same for the "c\rd"
    // tree.
    EXPECT_NE(text.find("\r\n[HKEY_CURRENT_USER\\Software\\DuzRegFileBreaks]\r\n\"kept\"=\"k\"\r\n"
                        "\r\n[HKEY_CURRENT_USER\\Software\\DuzRegFileBreaks\\sibling]\r\n"
                        "\"s\"=\"x\"\r\n\r\n["),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("below"), std::string::npos);
    const std::string wipe = "REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\DuzRegFileBreaks]\r\n";
    ASSERT_TRUE(loadBytesIntoStore("wipe.reg", bytesOf(wipe).data(), wipe.size()));
}

// What another user may have put in the folder before the save: at the target's name, or at
// the name of the new file that earlier versions wrote beside it. The save replaces the target
// by a file of its own, writing to nothing planted, reading nothing and waiting on nothing.
TEST(RegFileSave, NothingPlantedInTheFolderIsWrittenThroughOrWaitedOn) {
    // The name contains the process id, and the save runs in this same process, so the planted
    // entry has exactly the name that such a save would use.
    const std::string oldNewFile = "saved.reg." + std::to_string(::getpid()) + ".new";
    const struct Case {
        const char* name;
        void (*plant)(const ScratchDirectory& scratch, const std::string& entry);
        bool atTarget;  // else at the name of the old new file
    } cases[] = {
        {"a link at the target to another file",
         [](const ScratchDirectory& s, const std::string& e) {
             // A save that opened the target and followed the link would overwrite the victim,
             // which is read back after the save.
             ASSERT_EQ(::symlink(s.path("victim").c_str(), e.c_str()), 0);
         },
         true},
        {"a link at the target to nothing yet",
         [](const ScratchDirectory& s, const std::string& e) {
             // Opening this link with O_CREAT would create the file it points to, so the test
             // looks for elsewhere.reg afterwards.
             ASSERT_EQ(::symlink(s.path("elsewhere.reg").c_str(), e.c_str()), 0);
         },
         true},
        {"a FIFO at the target",
         [](const ScratchDirectory&, const std::string& e) { ASSERT_EQ(::mkfifo(e.c_str(), 0666), 0); },
         true},
        {"a hard link at the target to another file",
         [](const ScratchDirectory& s, const std::string& e) {
             // Both names share one inode, so truncating and writing the target in place would
             // change the victim too. Putting another file under the target's name leaves the
             // victim alone.
             ASSERT_EQ(::link(s.path("victim").c_str(), e.c_str()), 0);
         },
         true},
        {"a file everyone may read and write at the target",
         [](const ScratchDirectory&, const std::string& e) {
             const int fd = ::open(e.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
             ASSERT_GE(fd, 0);
             // The mode given to open is cut by the umask, for example to 0644 under 022, so the
             // full 0666 has to be set afterwards.
             ASSERT_EQ(::fchmod(fd, 0666), 0);
             ::close(fd);
         },
         true},
        {"a link at the old new file's name to another file",
         [](const ScratchDirectory& s, const std::string& e) {
             ASSERT_EQ(::symlink(s.path("victim").c_str(), e.c_str()), 0);
         },
         false},
        {"a FIFO at the old new file's name",
         [](const ScratchDirectory&, const std::string& e) { ASSERT_EQ(::mkfifo(e.c_str(), 0666), 0); },
         false},
    };
    setValue(HKEY_CURRENT_USER, "Software\\DuzRegFilePlanted", "v", REG_SZ, bytesOf("secret\0"sv));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        const std::string target = scratch.path("saved.reg"), victim = scratch.path("victim");
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before anything is planted or saved.
        std::ofstream(victim) << "the victim's own";
        const std::string planted = c.atTarget ? target : scratch.path(oldNewFile);
        c.plant(scratch, planted);
        // A FIFO or file planted at the target, held open to see that the save never wrote
        // into it.
        const int plantedFile =
            c.atTarget ? ::open(planted.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW) : -1;
        // For a symbolic link O_NOFOLLOW makes the open fail, so both readings are empty and the
        // checks of the victim and of elsewhere.reg decide. For the hard link this reads the
        // victim's text, and for the planted file nothing.
        const std::string plantedBefore = contentOf(plantedFile);
        ASSERT_TRUE(saveRegFile(target.c_str()));

        struct stat saved {};
        // lstat reports on the entry itself; stat would follow a link left at the target and
        // report a regular file.
        ASSERT_EQ(::lstat(target.c_str(), &saved), 0);
        EXPECT_TRUE(S_ISREG(saved.st_mode));
        // The umask can be read only by setting it, so it is set to 0 and put back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // Under a umask of 022 this is 0600. If the save had reused the planted file, its mode of
        // 0666 would show here.
        EXPECT_EQ(saved.st_mode & 07777, 0600 & ~mask);
        const std::string text = fromUtf16File(readFile(target));
        EXPECT_NE(text.find("\"v\"=\"secret\""), std::string::npos);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(std::ifstream(victim).rdbuf()), {}),
                  "the victim's own");
        EXPECT_FALSE(std::filesystem::exists(scratch.path("elsewhere.reg")));
        EXPECT_EQ(contentOf(plantedFile), plantedBefore);
        if (plantedFile >= 0) ::close(plantedFile);
        // The target and the victim, and the thing planted beside the target: no new file left.
        EXPECT_EQ(scratch.entryCount(), c.atTarget ? 2u : 3u);
    }
    const std::string wipe = "REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\DuzRegFilePlanted]\r\n";
    ASSERT_TRUE(loadBytesIntoStore("wipe.reg", bytesOf(wipe).data(), wipe.size()));
}

// Where no file can be made, the line names the reason, nothing waits on a FIFO on the way,
// and no new file is left behind.
TEST(RegFileSave, AFileThatCannotBeWrittenIsNamedAndTheOldOneStays) {
    ScratchDirectory scratch;
    const std::string fifo = scratch.path("fifo"), file = scratch.file("file");
    // No one reads from this FIFO, so opening it for writing would block the test instead of
    // failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string overFolder = scratch.directory("folder.reg");
    // The reasons are the system's own texts for ENOENT, EISDIR and ENOTDIR. The existing folder
    // is tried both by its plain name and with a slash at the end.
    expectEachRefused([](const char* target) { return saveRegFile(target); }, "written", "",
                      {
                          {scratch.path("missing") + "/saved.reg", "No such file or directory"},
                          {overFolder, "Is a directory"},
                          {scratch.path("folder.reg") + "/", "Is a directory"},
                          {fifo + "/saved.reg", "Not a directory"},
                          {file + "/saved.reg", "Not a directory"},
                      });
    // The count below sees only the top of the scratch folder, so a new file left inside the
    // target folder has to be looked for here.
    EXPECT_TRUE(std::filesystem::is_empty(overFolder));
    EXPECT_EQ(scratch.entryCount(), 3u);  // the FIFO, the file and the folder: no new file
}

}  // namespace
