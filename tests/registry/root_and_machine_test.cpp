// What every routine does with an unknown root and with a machine out of reach.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "every_routine.h"
#include "fault_record.h"
#include "raw_registry.h"
#include "registry_lib.h"
#include "registry_test.h"
#include "tree_fixture.h"

namespace {

using RootAndMachine = RegistryTest;

// An unknown root gives 60 and a machine out of reach 30 from every routine, with no output
// written and nothing in the registry changed; an unknown root is looked at first, so it gives
// 60 with a machine out of reach too, and without a single call to the registry.
TEST_F(RootAndMachine, AnUnknownRootGives60AndAnUnreachableMachine30FromEveryRoutine) {
    const struct {
        const char* label;
        const char* root;
        const char* machine;
        RegStatus expected;
    } cases[] = {
        {"unknown root", "HKEY_CURRENT_CONFIG", nullptr, REG_STATUS_INVALID_KEY},
        {"unknown root in lower case", "hklm", nullptr, REG_STATUS_INVALID_KEY},
        {"unknown root, unreachable machine", "HKLM", unreachableMachine,
         REG_STATUS_INVALID_KEY},
        {"unreachable machine", TestKey::rootName, unreachableMachine,
         REG_STATUS_NODE_UNREACHABLE},
    };
    const RoutineKeys keys = {key.below("empty"), key.below("full"), key.below("fresh")};
    createKey(TestKey::root(), keys.empty);
    setValue(TestKey::root(), keys.full, "v", REG_SZ, textBytes("x"));
    const std::vector<tree_fixture::Key> before = tree_fixture::readTree(key.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const Routine& routine : everyRoutine()) {
            SCOPED_TRACE(routine.name);
            duzFaultReset();
            RoutineOutputs outputs;
            EXPECT_EQ(routine.call(c.root, keys, c.machine, outputs), c.expected);
            EXPECT_TRUE(outputs.untouched());
            for (const OsCallRecord& call : duzFaultCalls()) {
                const bool memory = call.call == DUZ_malloc || call.call == DUZ_free;
                EXPECT_TRUE(memory || call.call == DUZ_RegConnectRegistryA)
                    << "a registry call beyond the connection: " << call.call;
            }
            if (c.expected == REG_STATUS_INVALID_KEY) {
                EXPECT_TRUE(duzFaultCalls().empty());
            }
        }
    }
    EXPECT_EQ(tree_fixture::describe(tree_fixture::readTree(key.path())),
              tree_fixture::describe(before));
}

// Whatever else is wrong with the call (a negative byte count, a missing source, keys that
// overlap), an unknown root gives 60, as does an unknown destination root of a tree routine.
TEST_F(RootAndMachine, AnUnknownRootGives60BeforeAnyOtherCheck) {
    const char* bad = "HKEY_CURRENT_CONFIG";
    const char* good = TestKey::rootName;
    const std::string source = key.below("source");
    const std::string missing = key.below("missing");
    const std::string inside = key.below("missing\\in");
    const char* m = missing.c_str();
    const BYTE data[] = {1, 2, 3, 4};
    setValue(TestKey::root(), source, "v", REG_SZ, textBytes("x"));
    duzFaultReset();
    const std::pair<const char*, RegStatus> results[] = {
        {"regSetValueBytes, negative count",
         regSetValueBytes(bad, m, "v", data, -1, REG_BINARY, nullptr)},
        {"regSetValueOfKind, number of negative count",
         regSetValueOfKind(bad, m, "v", data, VALUE_KIND_NUMBER, -4, 0, nullptr)},
        {"regSetValueOfKind, multi-string of negative count",
         regSetValueOfKind(bad, m, "v", data, VALUE_KIND_MULTI_STRING, -1, 0, nullptr)},
        {"regCopyTree, unknown destination root", regCopyTree(good, source.c_str(), bad, m, nullptr)},
        {"regCopyTree, unknown destination root, missing source",
         regCopyTree(good, m, bad, m, nullptr)},
        {"regCopyTree, unknown destination root below the source",
         regCopyTree(good, m, bad, inside.c_str(), nullptr)},
        {"regReplaceTree, unknown destination root",
         regReplaceTree(good, source.c_str(), bad, m, nullptr)},
        {"regReplaceTree, unknown destination root, missing source",
         regReplaceTree(good, m, bad, key.path().c_str(), nullptr)},
        {"regReplaceTree, both unknown and the same", regReplaceTree(bad, m, bad, m, nullptr)},
    };
    for (const auto& [routine, status] : results)
        EXPECT_EQ(status, REG_STATUS_INVALID_KEY) << routine;
    EXPECT_TRUE(duzFaultCalls().empty()) << duzFaultCalls().size() << " os calls";
}

}  // namespace
