// Deep trees on a small stack: a key path as deep as a file may hold loads, and keys created
// through the library far deeper than that (Wine allows it) are saved as deep as a file may
// hold and deleted by a file, with no step going deeper on the stack than a fixed amount; and
// the full name of such a key, told in one pass over its path.
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "raw_registry.h"
#include "reg_file_support.h"
#include "scratch_directory.h"
#include "stderr_capture.h"
#include "target.h"

using namespace std::string_view_literals;

using namespace duz::stand_in;

namespace {

// A thread stack as small as a JVM gives its threads on some systems.
constexpr size_t SMALL_STACK = 256 * 1024;

// Levels below HKEY_CURRENT_USER: Software and DuzRegFileDeep, then the chain of "k" keys.
constexpr size_t CHAIN_START = 2;
constexpr size_t CREATED_LEVELS = 20000;

void runOnSmallStack(std::function<void()> body) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, SMALL_STACK), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* context) -> void* {
                      (*static_cast<std::function<void()>*>(context))();
                      return nullptr;
                  },
                  &body),
              0);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

std::string deepPath(const std::string& from, size_t levels) {
    std::string path = from;
    for (size_t i = 0; i < levels; ++i) path += "\\k";
    return path;
}

// Opens the chain's key at that level, one level a call, as paths longer than 260 characters
// cannot be opened at once; false when a key on the way is missing.
bool openChain(size_t level, OpenedKey* opened) {
    if (openKey(HKEY_CURRENT_USER, "Software\\DuzRegFileDeep", opened) != ERROR_SUCCESS) return false;
    for (size_t at = CHAIN_START; at < level; ++at) {
        HKEY next = nullptr;
        if (os::RegOpenKeyExA(opened->handle, "k", 0, KEY_READ, &next) != ERROR_SUCCESS) return false;
        opened->close();
        opened->handle = next;
    }
    return true;
}

bool load(const std::string& text) {
    return loadBytesIntoStore("deep.reg", bytesOf(text).data(), text.size());
}

std::string savedText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return fromUtf16File(std::vector<BYTE>(std::istreambuf_iterator<char>(in), {}));
}

TEST(RegFileDepth, AFilesDeepestPathLoadsAndSavesAndDeepTreesGoWithoutRecursion) {
    runOnSmallStack([] {
        ScratchDirectory scratch;
        // As deep as a file may go.
        const std::string deepest = deepPath("Software\\DuzRegFileDeep", 512 - CHAIN_START);
        ASSERT_TRUE(load("REGEDIT4\r\n[HKEY_CURRENT_USER\\" + deepest + "]\r\n\"v\"=\"512\"\r\n"));
        OpenedKey last;
        ASSERT_TRUE(openChain(512, &last));
        EXPECT_EQ(describe(readRawValue(last.handle, "", "v")),
                  describe(storedValue(REG_SZ, bytesOf("512\0"sv))));
        last.close();

        // Far deeper through the library, one level a call, with a value at each level.
        OpenedKey at;
        ASSERT_EQ(openKey(HKEY_CURRENT_USER, "Software\\DuzRegFileDeep", &at), ERROR_SUCCESS);
        for (size_t level = CHAIN_START + 1; level <= CREATED_LEVELS; ++level) {
            HKEY next = nullptr;
            ASSERT_EQ(os::RegCreateKeyExA(at.handle, "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                          &next, nullptr),
                      ERROR_SUCCESS)
                << level;
            at.close();
            at.handle = next;
            const BYTE data[] = {1};
            ASSERT_EQ(os::RegSetValueExA(at.handle, "n", 0, REG_BINARY, data, 1), ERROR_SUCCESS);
        }
        at.close();

        // The save goes 512 levels deep and counts what lies below: a key and a value each.
        const std::string file = scratch.path("deep.reg");
        {
            StandardErrorCapture capture(scratch.path("stderr.txt"));
            EXPECT_TRUE(saveRegFile(file.c_str()));
            EXPECT_EQ(capture.finish(),
                      "Duz64Izu221: registry file " + file + ": " +
                          std::to_string(2 * (CREATED_LEVELS - 512)) +
                          " keys or values left out, which lie deeper than 512 levels\n");
        }
        const std::string text = savedText(file);
        EXPECT_NE(text.find("\r\n[HKEY_CURRENT_USER\\" + deepest + "]\r\n\"n\"=hex:01\r\n\"v\"=\"512\"\r\n"),
                  std::string::npos);
        EXPECT_EQ(text.find("[HKEY_CURRENT_USER\\" + deepest + "\\k]"), std::string::npos);

        // A file deletes the whole tree, and the saved file loads back.
        EXPECT_TRUE(load("REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\DuzRegFileDeep]\r\n"));
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, "Software\\DuzRegFileDeep"));
        EXPECT_TRUE(loadIntoStore(file.c_str()));
        ASSERT_TRUE(openChain(512, &last));
        EXPECT_EQ(describe(readRawValue(last.handle, "", "n")), describe(storedValue(REG_BINARY, {1})));
        EXPECT_FALSE(keyExists(last.handle, "k"));
        last.close();
        EXPECT_TRUE(load("REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\DuzRegFileDeep]\r\n"));
    });
}

// Each name copied once takes milliseconds (tenths of a second with the sanitizers' checks on
// every copy); each name copied once per level below it, seconds (minutes with the sanitizers).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr auto NAME_TIME_BOUND = std::chrono::seconds(10);
#else
constexpr auto NAME_TIME_BOUND = std::chrono::seconds(1);
#endif

// A key's full name at any depth comes at once: here 40000 levels of the longest names a key
// may have, twenty million bytes of name, which a step per level over the whole name so far
// would take seconds to build.
TEST(RegFileDepth, TheFullNameOfAKeyFarBelowTheFileDepthIsBuiltInOnePass) {
    constexpr size_t levels = 40000;
    const std::string longest(255, 'n');
    std::u16string expected = u"\\REGISTRY\\User\\S-1-5-21-0-0-0-1000\\Software\\DuzRegFileDeep";
    OpenedKey at;
    createKey(HKEY_CURRENT_USER, "Software\\DuzRegFileDeep");
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, "Software\\DuzRegFileDeep", &at), ERROR_SUCCESS);
    for (size_t level = CHAIN_START + 1; level <= levels; ++level) {
        HKEY next = nullptr;
        ASSERT_EQ(os::RegCreateKeyExA(at.handle, longest.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                      nullptr, &next, nullptr),
                  ERROR_SUCCESS)
            << level;
        at.close();
        at.handle = next;
        expected += u'\\' + std::u16string(longest.begin(), longest.end());
    }
    const auto start = std::chrono::steady_clock::now();
    ULONG needed = 0;
    EXPECT_EQ(os::NtQueryKey(at.handle, KeyNameInformation, nullptr, 0, &needed),
              STATUS_BUFFER_TOO_SMALL);
    const ULONG nameOffset = offsetof(KEY_NAME_INFORMATION, Name);
    ASSERT_EQ(needed, nameOffset + expected.size() * sizeof(char16_t));
    std::vector<BYTE> block(needed, 0xbd);
    EXPECT_EQ(os::NtQueryKey(at.handle, KeyNameInformation, block.data(), needed, &needed),
              STATUS_SUCCESS);
    EXPECT_LT(std::chrono::steady_clock::now() - start, NAME_TIME_BOUND);
    at.close();
    KEY_NAME_INFORMATION info;
    std::memcpy(&info, block.data(), nameOffset);
    EXPECT_EQ(info.NameLength, expected.size() * sizeof(char16_t));
    std::u16string name(expected.size(), u'\0');
    std::memcpy(name.data(), block.data() + nameOffset, expected.size() * sizeof(char16_t));
    EXPECT_TRUE(name == expected) << "the name differs at unit " << std::distance(name.begin(),
        std::mismatch(name.begin(), name.end(), expected.begin()).first);
    EXPECT_TRUE(load("REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\DuzRegFileDeep]\r\n"));
}

}  // namespace
