// Every Windows code that the status mappings name, driven through the fault layer into each
// step of each routine: the exact status, the outputs a failure leaves, and every handle
// closed again, with and without a machine name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fault_record.h"
#include "raw_registry.h"
#include "registry_lib.h"
#include "registry_test.h"
#include "value_buffer.h"

namespace {

struct Expected {
    LONG code;
    RegStatus status;
};
using MappingTable = std::vector<Expected>;

// Stands for a code without a mapping of its own: the tables of statuses give it 29, or 30 for a
// connection, and queryResult passes it through.
constexpr LONG unlistedCode = 1018;  // ERROR_KEY_DELETED: named by no mapping

// Only 3, 234 and 259 share the 29 of the unlisted code. Access denied (5) and a privilege not
// held (1314) both become 27, and 2, 19, 32 and 33 have a status each.
const MappingTable usualMapping = {
    {2, 22}, {3, 29}, {5, 27}, {19, 21}, {32, 53}, {33, 54}, {234, 29}, {259, 29}, {1314, 27},
    {unlistedCode, 29},
};
// Parts from usualMapping in one row: 1314 gives 29 here, not 27.
const MappingTable deletionMapping = {
    {2, 22}, {3, 29}, {5, 27}, {19, 21}, {32, 53}, {33, 54}, {234, 29}, {259, 29}, {1314, 29},
    {unlistedCode, 29},
};
// Parts from usualMapping in two rows: 2 and 1314 both give 29. It applies to regCreateKey alone;
// the routines that create a key in order to write a value use usualMapping for that step.
const MappingTable creationMapping = {
    {2, 29}, {3, 29}, {5, 27}, {19, 21}, {32, 53}, {33, 54}, {234, 29}, {259, 29}, {1314, 29},
    {unlistedCode, 29},
};
// The value reads pass the query's code through, but for 234: a value too large for the buffer.
const MappingTable queryResult = {
    {2, 2}, {3, 3}, {5, 5}, {19, 19}, {32, 32}, {33, 33}, {234, 5}, {259, 259}, {1314, 1314},
    {unlistedCode, unlistedCode},
};
// regKeyExists: a missing key or path is an answer, not a failure.
const MappingTable keyExistsOpen = {
    {2, 0}, {3, 0}, {5, 27}, {19, 21}, {32, 53}, {33, 54}, {234, 29}, {259, 29}, {1314, 27},
    {unlistedCode, 29},
};
// regDeleteEmptyKey's enumerations: an entry found means the key is not empty; the end of the
// list lets the deletion of the (empty) key go on.
const MappingTable emptinessCheck = {
    {0, 29}, {2, 22}, {3, 29}, {5, 27}, {19, 21}, {32, 53}, {33, 54}, {234, 29}, {259, 0},
    {1314, 27}, {unlistedCode, 29},
};
// Every refused connection.
const MappingTable connection = {
    {2, 30}, {3, 30}, {5, 30}, {19, 30}, {32, 30}, {33, 30}, {53, 30}, {234, 30}, {259, 30},
    {1314, 30}, {unlistedCode, 30},
};

// The keys a case works on, below its own test key.
struct Keys {
    std::string empty;  // an existing key with nothing in it
    std::string full;   // an existing key with the REG_SZ value "v"
    std::string fresh;  // a key that does not exist yet
};

// Every output any routine writes, preset to sentinels.
struct Outputs {
    int32_t exists = SIGNED_OUTPUT_SENTINEL;
    ValueBuffer buffer;
    ValueKind kind = SIGNED_OUTPUT_SENTINEL;
    uint32_t byteCount = OUTPUT_SENTINEL;
    int32_t expandable = SIGNED_OUTPUT_SENTINEL;
};

// What a failed step is allowed to leave in Outputs. checkOutputs turns each choice into an
// expectation for every field, not just for those the routine takes.
enum class Check {
    Untouched,         // no output written
    ExistsZero,        // regKeyExists' flag 0
    ValueQueryFailed,  // regGetValue's buffer cleared
    KindQueryFailed,   // regGetValueOfKind's buffer cleared, count and flag 0, kind untouched
};

using Routine = RegStatus (*)(const Keys&, const char* machine, Outputs&);

struct StepCase {
    const char* name;
    DuzOsCall call;
    // Refers to one of the tables above and holds no copy, so the table must live as long as the
    // case.
    const MappingTable& table;
    Check check;
    Routine run;
    // A connection is made only for a machine name. Without one the planned failure would never be
    // reached, so such a case is skipped then.
    bool remoteOnly = false;
};

const char* const root = TestKey::rootName;
const BYTE text[] = "abc";

// The wrappers give the routines one signature, so that a case can hold any of them as a plain
// function pointer. Each picks the key its routine needs to succeed when nothing fails: here one
// without subkeys or values, as both enumerations have to run to their end before the deletion.
RegStatus deleteEmptyKey(const Keys& k, const char* m, Outputs&) {
    return regDeleteEmptyKey(root, k.empty.c_str(), m);
}
RegStatus deleteKey(const Keys& k, const char* m, Outputs&) {
    return regDeleteKey(root, k.empty.c_str(), m);
}
RegStatus createKey(const Keys& k, const char* m, Outputs&) {
    return regCreateKey(root, k.fresh.c_str(), m);
}
RegStatus keyExists(const Keys& k, const char* m, Outputs& o) {
    return regKeyExists(root, k.full.c_str(), &o.exists, m);
}
// Writes to a key that does not exist yet, so the creation step and the write step both do real
// work. The 4 bytes are "abc" with its terminator.
RegStatus setValueBytes(const Keys& k, const char* m, Outputs&) {
    return regSetValueBytes(root, k.fresh.c_str(), "v", text, 4, REG_BINARY, m);
}
// The kind is a template argument because Routine is a plain function pointer, which has no place
// for a captured value; each instance is a function of its own.
template <ValueKind kind>
RegStatus setValueOfKind(const Keys& k, const char* m, Outputs&) {
    return regSetValueOfKind(root, k.fresh.c_str(), "v", text, kind, 4, 0, m);
}
// Needs the key that holds "v", as the close test below expects this deletion to succeed.
RegStatus deleteValue(const Keys& k, const char* m, Outputs&) {
    return regDeleteValue(root, k.full.c_str(), "v", m);
}
RegStatus getValueOfKind(const Keys& k, const char* m, Outputs& o) {
    return regGetValueOfKind(root, k.full.c_str(), "v", o.buffer.data(), &o.kind, &o.byteCount,
                             &o.expandable, m);
}
RegStatus setExpandString(const Keys& k, const char* m, Outputs&) {
    return regSetExpandString(root, k.fresh.c_str(), "v", "abc", m);
}
RegStatus getValue(const Keys& k, const char* m, Outputs& o) {
    return regGetValue(root, k.full.c_str(), "v", o.buffer.data(), m);
}

// A name reads "routine: step", and the close test cuts it at the colon. That test also picks its
// routines by their connection rows, so each routine needs exactly one such row. An example: in
// the subkey enumeration row, code 0 means an entry was found and gives 29, while 259 ends the
// list, the deletion follows and the status is 0.
const StepCase steps[] = {
    {"regDeleteEmptyKey: open", DUZ_RegOpenKeyExA, usualMapping, Check::Untouched, deleteEmptyKey},
    {"regDeleteEmptyKey: subkey enumeration", DUZ_RegEnumKeyA, emptinessCheck, Check::Untouched,
     deleteEmptyKey},
    {"regDeleteEmptyKey: value enumeration", DUZ_RegEnumValueA, emptinessCheck, Check::Untouched,
     deleteEmptyKey},
    {"regDeleteEmptyKey: deletion", DUZ_RegDeleteKeyA, deletionMapping, Check::Untouched,
     deleteEmptyKey},
    {"regDeleteKey: deletion", DUZ_RegDeleteKeyA, deletionMapping, Check::Untouched, deleteKey},
    {"regCreateKey: creation", DUZ_RegCreateKeyExA, creationMapping, Check::Untouched, createKey},
    {"regKeyExists: open", DUZ_RegOpenKeyExA, keyExistsOpen, Check::ExistsZero, keyExists},
    {"regSetValueBytes: creation", DUZ_RegCreateKeyExA, usualMapping, Check::Untouched,
     setValueBytes},
    {"regSetValueBytes: write", DUZ_RegSetValueExA, usualMapping, Check::Untouched, setValueBytes},
    {"regSetValueOfKind: creation", DUZ_RegCreateKeyExA, usualMapping, Check::Untouched,
     setValueOfKind<VALUE_KIND_STRING>},
    {"regSetValueOfKind: string write", DUZ_RegSetValueExA, usualMapping, Check::Untouched,
     setValueOfKind<VALUE_KIND_STRING>},
    {"regSetValueOfKind: number write", DUZ_RegSetValueExA, usualMapping, Check::Untouched,
     setValueOfKind<VALUE_KIND_NUMBER>},
    {"regSetValueOfKind: multi-string write", DUZ_RegSetValueExA, usualMapping, Check::Untouched,
     setValueOfKind<VALUE_KIND_MULTI_STRING>},
    {"regDeleteValue: open", DUZ_RegOpenKeyExA, usualMapping, Check::Untouched, deleteValue},
    {"regDeleteValue: deletion", DUZ_RegDeleteValueA, usualMapping, Check::Untouched, deleteValue},
    {"regGetValueOfKind: open", DUZ_RegOpenKeyExA, usualMapping, Check::Untouched, getValueOfKind},
    {"regGetValueOfKind: query", DUZ_RegQueryValueExA, queryResult, Check::KindQueryFailed,
     getValueOfKind},
    {"regSetExpandString: creation", DUZ_RegCreateKeyExA, usualMapping, Check::Untouched,
     setExpandString},
    {"regSetExpandString: write", DUZ_RegSetValueExA, usualMapping, Check::Untouched,
     setExpandString},
    {"regGetValue: open", DUZ_RegOpenKeyExA, usualMapping, Check::Untouched, getValue},
    {"regGetValue: query", DUZ_RegQueryValueExA, queryResult, Check::ValueQueryFailed, getValue},
    {"regDeleteEmptyKey: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched,
     deleteEmptyKey, true},
    {"regDeleteKey: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, deleteKey,
     true},
    {"regCreateKey: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, createKey,
     true},
    {"regKeyExists: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, keyExists,
     true},
    {"regSetValueBytes: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched,
     setValueBytes, true},
    {"regSetValueOfKind: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched,
     setValueOfKind<VALUE_KIND_STRING>, true},
    {"regDeleteValue: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched,
     deleteValue, true},
    {"regGetValueOfKind: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched,
     getValueOfKind, true},
    {"regSetExpandString: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched,
     setExpandString, true},
    {"regGetValue: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, getValue,
     true},
};

void checkOutputs(Check check, LONG code, const Outputs& o) {
    const bool exists = check == Check::ExistsZero;
    const bool kindRead = check == Check::KindQueryFailed;
    const bool queried = kindRead || check == Check::ValueQueryFailed;
    // The flag must be 0 for each code at this step, also when the status is a failure, as for
    // code 5 with 27.
    EXPECT_EQ(o.exists, exists ? 0 : SIGNED_OUTPUT_SENTINEL);
    EXPECT_EQ(o.kind, SIGNED_OUTPUT_SENTINEL) << "the kind is written only on success";
    EXPECT_EQ(o.byteCount, kindRead ? 0u : OUTPUT_SENTINEL);
    EXPECT_EQ(o.expandable, kindRead ? 0 : SIGNED_OUTPUT_SENTINEL);
    EXPECT_TRUE(o.buffer.guardIntact());
    if (!queried) {
        EXPECT_TRUE(o.buffer.untouched());
    } else if (code != ERROR_MORE_DATA) {
        // After 234 the query may have left anything in the buffer.
        EXPECT_TRUE(o.buffer.zeroFrom(0));
    }
}

// Whether the call ran and gave the planned code, so the case reached the step it names.
bool reached(DuzOsCall call, LONG code) {
    // The status alone does not prove that the planned failure happened: 29 is the answer to
    // several codes, so an unplanned error could look right. The recorded result of the call tells
    // them apart.
    const auto calls = duzFaultCallsOf(call);
    return std::any_of(calls.begin(), calls.end(),
                       [code](const OsCallRecord& r) { return r.result == code; });
}

using FailurePaths = RegistryMachineTest;
DUZ_INSTANTIATE_MACHINE_CASES(FailurePaths);

TEST_P(FailurePaths, EveryCodeAtEveryStepGivesItsStatusAndClosesEverything) {
    for (const StepCase& step : steps) {
        if (step.remoteOnly && !machine()) continue;
        for (const Expected& expected : step.table) {
            SCOPED_TRACE(std::string(step.name) + " fails with " + std::to_string(expected.code));
            // New keys for each code, since a run may change them: with 259 at an enumeration,
            // regDeleteEmptyKey goes on to delete keys.empty.
            const TestKey caseKey;
            const Keys keys = {caseKey.below("empty"), caseKey.below("full"),
                               caseKey.below("fresh")};
            ASSERT_EQ(createRawKey(TestKey::root(), keys.empty), ERROR_SUCCESS);
            ASSERT_EQ(writeRawValue(TestKey::root(), keys.full, "v", REG_SZ, textBytes("x")),
                      ERROR_SUCCESS);
            duzFaultReset();
            const int handles = duzFaultOpenHandles();
            // Planned only after the setup, which must not run into the failure itself.
            duzFaultFail(step.call, 1, expected.code, 0);
            Outputs outputs;
            EXPECT_EQ(step.run(keys, machine(), outputs), expected.status);
            EXPECT_TRUE(reached(step.call, expected.code));
            checkOutputs(step.check, expected.code, outputs);
            EXPECT_EQ(duzFaultOpenHandles(), handles) << "a handle stayed open";
            // Without a machine name the routine works below the predefined root itself, which is
            // not its to close. With one, the root comes from RegConnectRegistryA and does have to
            // be closed, so the check would not apply.
            if (!machine()) {
                for (const OsCallRecord& close : duzFaultCallsOf(DUZ_RegCloseKey))
                    EXPECT_NE(close.key, TestKey::root()) << "a predefined root was closed";
            }
            // Comes before caseKey goes out of scope and before the next setup, so that neither
            // meets a failure planned here.
            duzFaultReset();
        }
    }
}

TEST_P(FailurePaths, AFailingCloseChangesNoStatus) {
    for (const StepCase& step : steps) {
        // The connection rows serve only as a list of routines here. No connection is made to
        // fail, so they are used without a machine name too.
        if (step.call != DUZ_RegConnectRegistryA) continue;  // one case per routine
        const std::string name(step.name);
        SCOPED_TRACE(name.substr(0, name.find(':')));
        const TestKey caseKey;
        const Keys keys = {caseKey.below("empty"), caseKey.below("full"), caseKey.below("fresh")};
        ASSERT_EQ(createRawKey(TestKey::root(), keys.empty), ERROR_SUCCESS);
        ASSERT_EQ(writeRawValue(TestKey::root(), keys.full, "v", REG_SZ, textBytes("x")),
                  ERROR_SUCCESS);
        duzFaultReset();
        const int handles = duzFaultOpenHandles();
        duzFaultFail(DUZ_RegCloseKey, 1, ERROR_INVALID_HANDLE, 1);
        Outputs outputs;
        // Everything but the close works here, so each routine must report success: a failing
        // close is not passed on.
        EXPECT_EQ(step.run(keys, machine(), outputs), REG_STATUS_OK);
        EXPECT_EQ(duzFaultOpenHandles(), handles);
        duzFaultReset();
    }
}

}  // namespace
