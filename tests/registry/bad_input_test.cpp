// Paths, value names and machine names of any length and content reach every routine and give
// a status, with no read or write outside a buffer; the registry stays usable afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "code_page.h"
#include "every_routine.h"
#include "raw_registry.h"
#include "registry_lib.h"
#include "registry_test.h"
#include "value_buffer.h"

namespace {

using BadInput = RegistryTest;

const BYTE data[] = "abc";
const char* const root = TestKey::rootName;

using Statuses = std::vector<std::pair<const char*, RegStatus>>;

// Every routine but the tree routines and listings, with path for every key it takes.
Statuses statusesForPath(const std::string& path) {
    const RoutineKeys keys = {path, path, path};
    Statuses statuses;
    for (const Routine& routine : everyRoutine()) {
        if (routine.tree) continue;
        RoutineOutputs out;
        statuses.emplace_back(routine.name, routine.call(root, keys, nullptr, out));
        EXPECT_TRUE(out.buffer.guardIntact()) << routine.name;
        // The flag says no such key, so a caller that ignores the status is not misled.
        if (std::string_view(routine.name) == "regKeyExists") {
            EXPECT_EQ(out.exists, 0);
        }
    }
    return statuses;
}

void expectAll(const Statuses& statuses, RegStatus expected) {
    for (const auto& [routine, status] : statuses) EXPECT_EQ(status, expected) << routine;
}

TEST_F(BadInput, APathNoKeyCanHaveGives29FromEveryRoutine) {
    const std::string paths[] = {
        std::string(100000, '\\'),
        "\\" + key.path(),  // a leading backslash: 161 from the registry
        key.below(std::string(256, 'k')),
        key.below(std::string(100000, 'k')),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE("path of " + std::to_string(path.size()) + " bytes: " + path.substr(0, 30));
        expectAll(statusesForPath(path), REG_STATUS_INDETERMINATE);
    }
    EXPECT_EQ(regSetExpandString(root, key.path().c_str(), "v", "still usable", nullptr),
              REG_STATUS_OK);
}

TEST_F(BadInput, UnusualPathsThatNameAKeyWorkLikeAnyOther) {
    const std::string paths[] = {
        key.below("trailing\\\\"),
        key.below("doubled\\\\inside"),
        key.below("caf\xe9 \x80\xff"),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        int32_t exists = SIGNED_OUTPUT_SENTINEL;
        ASSERT_EQ(regCreateKey(root, path.c_str(), nullptr), REG_STATUS_OK);
        EXPECT_EQ(regKeyExists(root, path.c_str(), &exists, nullptr), REG_STATUS_OK);
        EXPECT_EQ(exists, 1);
        EXPECT_EQ(regSetExpandString(root, path.c_str(), "v", "x", nullptr), REG_STATUS_OK);
        ValueBuffer buffer;
        EXPECT_EQ(regGetValue(root, path.c_str(), "v", buffer.data(), nullptr), 0);
        EXPECT_STREQ(buffer.data(), "x");
        EXPECT_EQ(regDeleteValue(root, path.c_str(), "v", nullptr), REG_STATUS_OK);
        EXPECT_EQ(regDeleteEmptyKey(root, path.c_str(), nullptr), REG_STATUS_OK);
    }
}

TEST_F(BadInput, AnAnsiPathLongerThan260CharactersIsRefusedWith234) {
    struct Case {
        size_t length;
        LONG opened;
    };
    const Case cases[] = {{260, ERROR_FILE_NOT_FOUND}, {261, ERROR_MORE_DATA}};
    for (const Case& c : cases) {
        SCOPED_TRACE("path of " + std::to_string(c.length) + " characters");
        const std::string start = key.below("");
        ASSERT_LT(start.size() + 100, c.length);
        // Two names, each shorter than the longest key name.
        const size_t rest = c.length - start.size() - 1;
        const std::string path = start + std::string(rest / 2, 'p') + "\\" +
                                 std::string(rest - rest / 2, 'q');
        ASSERT_EQ(path.size(), c.length);
        OpenedKey opened;
        EXPECT_EQ(openKey(TestKey::root(), path, &opened), c.opened);
    }
}

TEST_F(BadInput, AValueNameTooLongForTheRegistryIsRefused) {
    createKey(TestKey::root(), key.path());
    const char* p = key.path().c_str();
    // A write refuses a name of more than 16383 characters with 87, mapped to 29. A query
    // looks such a name up and finds nothing (2), unless it is too long to convert to UTF-16
    // at all (32767 characters or more), which is refused with 87; the reads pass both through.
    struct Case {
        size_t length;
        LONG queried;
    };
    const Case cases[] = {{16384, ERROR_FILE_NOT_FOUND}, {100000, ERROR_INVALID_PARAMETER}};
    for (const Case& c : cases) {
        SCOPED_TRACE("value name of " + std::to_string(c.length) + " bytes");
        const std::string name(c.length, 'n');
        EXPECT_EQ(regSetValueBytes(root, p, name.c_str(), data, 4, REG_SZ, nullptr),
                  REG_STATUS_INDETERMINATE);
        EXPECT_EQ(regSetValueOfKind(root, p, name.c_str(), data, 0, 4, 1, nullptr),
                  REG_STATUS_INDETERMINATE);
        EXPECT_EQ(regSetExpandString(root, p, name.c_str(), "x", nullptr),
                  REG_STATUS_INDETERMINATE);
        ValueBuffer buffer;
        ValueKind kind = SIGNED_OUTPUT_SENTINEL;
        uint32_t count = 0;
        int32_t flag = 0;
        EXPECT_EQ(regGetValueOfKind(root, p, name.c_str(), buffer.data(), &kind, &count, &flag,
                                    nullptr),
                  c.queried);
        EXPECT_EQ(kind, SIGNED_OUTPUT_SENTINEL);
        EXPECT_EQ(regGetValue(root, p, name.c_str(), buffer.data(), nullptr), c.queried);
        EXPECT_TRUE(buffer.guardIntact());
        EXPECT_NE(regDeleteValue(root, p, name.c_str(), nullptr), REG_STATUS_OK);
    }
    EXPECT_EQ(regSetExpandString(root, p, "v", "still usable", nullptr), REG_STATUS_OK);
}

TEST_F(BadInput, ValueNamesUpToTheLongestAreWrittenReadAndDeleted) {
    const char* p = key.path().c_str();
    // More bytes than the longest key name, of the code page's own characters, and a letter
    // last, so that a byte fewer is a character fewer.
    std::string ownText;
    while (ownText.size() <= 300) ownText += codePageText().bytes;
    ownText += 'n';
    for (const std::string& name : {std::string(255, 'n'), std::string(256, 'n'),
                                    std::string(257, 'n'), std::string(16383, 'n'), ownText}) {
        SCOPED_TRACE("value name of " + std::to_string(name.size()) + " bytes");
        ASSERT_EQ(regSetExpandString(root, p, name.c_str(), "x", nullptr), REG_STATUS_OK);
        ValueBuffer buffer;
        EXPECT_EQ(regGetValue(root, p, name.c_str(), buffer.data(), nullptr), REG_STATUS_OK);
        EXPECT_STREQ(buffer.data(), "x");
        // A character fewer names another value.
        const std::string shorter = name.substr(0, name.size() - 1);
        EXPECT_EQ(regGetValue(root, p, shorter.c_str(), buffer.data(), nullptr),
                  ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(regDeleteValue(root, p, name.c_str(), nullptr), REG_STATUS_OK);
        EXPECT_EQ(regGetValue(root, p, name.c_str(), buffer.data(), nullptr),
                  ERROR_FILE_NOT_FOUND);
    }
}

TEST_F(BadInput, ValueNamesWithAnyBytesAreValueNamesLikeAnyOther) {
    for (const char* name : {"caf\xe9 \x80\xff", "back\\slash", " ", "%x%"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(regSetExpandString(root, key.path().c_str(), name, "x", nullptr), REG_STATUS_OK);
        ValueBuffer buffer;
        EXPECT_EQ(regGetValue(root, key.path().c_str(), name, buffer.data(), nullptr), 0);
        EXPECT_STREQ(buffer.data(), "x");
        EXPECT_EQ(regDeleteValue(root, key.path().c_str(), name, nullptr), REG_STATUS_OK);
    }
}

TEST_F(BadInput, AMachineNameNoComputerCanHaveGives30) {
    // Kept below 32768 bytes: Wine 8 crashes inside RegConnectRegistryA on a machine name too
    // long to convert to UTF-16.
    for (const std::string& machine : {std::string(1000, 'm'), std::string("caf\xe9\x80\xff"),
                                      std::string("\\\\"), std::string(" ")}) {
        SCOPED_TRACE("machine name of " + std::to_string(machine.size()) + " bytes");
        int32_t exists = SIGNED_OUTPUT_SENTINEL;
        EXPECT_EQ(regKeyExists(root, key.path().c_str(), &exists, machine.c_str()),
                  REG_STATUS_NODE_UNREACHABLE);
        EXPECT_EQ(exists, SIGNED_OUTPUT_SENTINEL);
    }
}

TEST_F(BadInput, AMachineNameTooLongForAnyComputerGives30BeforeConnecting) {
    // From 32768 bytes Wine's RegConnectRegistryA crashes, and from 65536 it connects to the
    // local registry, where a write would land.
    createKey(TestKey::root(), key.path());
    const std::string path = key.below("never");
    for (size_t length : {size_t{32767}, size_t{65536}, size_t{100000}}) {
        SCOPED_TRACE("machine name of " + std::to_string(length) + " bytes");
        const std::string machine(length, 'm');
        const char* m = machine.c_str();
        duzFaultReset();
        // Deletions aim at the test's key and writes at a key below it, so a routine that
        // connected anyway would show in the keys.
        const RoutineKeys keys = {key.path(), key.below("full"), path};
        Statuses statuses;
        for (const Routine& routine : everyRoutine()) {
            RoutineOutputs out;
            statuses.emplace_back(routine.name, routine.call(root, keys, m, out));
            EXPECT_TRUE(out.untouched()) << routine.name;
        }
        expectAll(statuses, REG_STATUS_NODE_UNREACHABLE);
        EXPECT_EQ(duzFaultCallCount(DUZ_RegConnectRegistryA), 0);
        EXPECT_FALSE(keyExists(TestKey::root(), path));
        EXPECT_TRUE(keyExists(TestKey::root(), key.path()));
    }
}

TEST_F(BadInput, EmptyTextEverywhereNamesTheRootAndItsDefaultValue) {
    ValueBuffer buffer;
    int32_t exists = SIGNED_OUTPUT_SENTINEL;
    EXPECT_EQ(regKeyExists(root, "", &exists, nullptr), REG_STATUS_OK);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(regKeyExists("", "", &exists, nullptr), REG_STATUS_INVALID_KEY);
    // An empty machine name connects to this computer.
    EXPECT_EQ(regKeyExists(root, "", &exists, ""), REG_STATUS_OK);
    // The empty subkey path and value name read the root's own default value, which the
    // user's root does not hold: the query's 2, with the buffer cleared.
    EXPECT_EQ(regGetValue(root, "", "", buffer.data(), nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(buffer.zeroFrom(0));
    // The root itself has subkeys (the test's key at least: the stand-in's roots start empty)
    // and cannot be deleted.
    createKey(TestKey::root(), key.path());
    EXPECT_EQ(regDeleteEmptyKey(root, "", nullptr), REG_STATUS_INDETERMINATE);
    EXPECT_EQ(regDeleteKey(root, "", nullptr), REG_STATUS_PERMISSION_DENIED);
    EXPECT_TRUE(buffer.guardIntact());
}

}  // namespace
