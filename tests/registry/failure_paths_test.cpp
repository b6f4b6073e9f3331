// Every Windows code that the status mappings name, driven through the fault layer into each
// step of each routine: the exact status, the outputs a failure leaves, and every handle
// closed again, with and without a machine name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "every_routine.h"
#include "fault_record.h"
#include "raw_registry.h"
#include "registry_lib.h"
#include "registry_test.h"

namespace {

struct Expected {
    LONG code;
    RegStatus status;
};
using MappingTable = std::vector<Expected>;

const char* const root = TestKey::rootName;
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

enum class Check {
    Untouched,         // no output written
    ExistsZero,        // regKeyExists' flag 0
    ValueQueryFailed,  // regGetValue's buffer cleared
    KindQueryFailed,   // regGetValueOfKind's buffer cleared, count and flag 0, kind untouched
    EmptyList,         // a listing's null names and count 0
};

struct StepCase {
    const char* name;  // the routine's row in everyRoutine(), then the step
    DuzOsCall call;
    const MappingTable& table;
    Check check;
    bool remoteOnly = false;
};

const StepCase steps[] = {
    {"regDeleteEmptyKey: open", DUZ_RegOpenKeyExA, usualMapping, Check::Untouched},
    {"regDeleteEmptyKey: subkey enumeration", DUZ_RegEnumKeyA, emptinessCheck, Check::Untouched},
    {"regDeleteEmptyKey: value enumeration", DUZ_RegEnumValueA, emptinessCheck, Check::Untouched},
    {"regDeleteEmptyKey: deletion", DUZ_RegDeleteKeyA, deletionMapping, Check::Untouched},
    {"regDeleteKey: deletion", DUZ_RegDeleteKeyA, deletionMapping, Check::Untouched},
    {"regCreateKey: creation", DUZ_RegCreateKeyExA, creationMapping, Check::Untouched},
    {"regKeyExists: open", DUZ_RegOpenKeyExA, keyExistsOpen, Check::ExistsZero},
    {"regSetValueBytes: creation", DUZ_RegCreateKeyExA, usualMapping, Check::Untouched},
    {"regSetValueBytes: write", DUZ_RegSetValueExA, usualMapping, Check::Untouched},
    {"regSetValueOfKind: string: creation", DUZ_RegCreateKeyExA, usualMapping, Check::Untouched},
    {"regSetValueOfKind: string: write", DUZ_RegSetValueExA, usualMapping, Check::Untouched},
    {"regSetValueOfKind: number: write", DUZ_RegSetValueExA, usualMapping, Check::Untouched},
    {"regSetValueOfKind: multi-string: write", DUZ_RegSetValueExA, usualMapping,
     Check::Untouched},
    {"regDeleteValue: open", DUZ_RegOpenKeyExA, usualMapping, Check::Untouched},
    {"regDeleteValue: deletion", DUZ_RegDeleteValueA, usualMapping, Check::Untouched},
    {"regGetValueOfKind: open", DUZ_RegOpenKeyExA, usualMapping, Check::Untouched},
    {"regGetValueOfKind: query", DUZ_RegQueryValueExA, queryResult, Check::KindQueryFailed},
    {"regSetExpandString: creation", DUZ_RegCreateKeyExA, usualMapping, Check::Untouched},
    {"regSetExpandString: write", DUZ_RegSetValueExA, usualMapping, Check::Untouched},
    {"regGetValue: open", DUZ_RegOpenKeyExA, usualMapping, Check::Untouched},
    {"regGetValue: query", DUZ_RegQueryValueExA, queryResult, Check::ValueQueryFailed},
    {"regListSubKeys: open", DUZ_RegOpenKeyExA, usualMapping, Check::EmptyList},
    {"regListValueNames: open", DUZ_RegOpenKeyExA, usualMapping, Check::EmptyList},
    {"regDeleteTree: open", DUZ_RegOpenKeyExA, usualMapping, Check::Untouched},
    {"regCopyTree: open", DUZ_RegOpenKeyExA, usualMapping, Check::Untouched},
    {"regReplaceTree: open", DUZ_RegOpenKeyExA, usualMapping, Check::Untouched},
    {"regDeleteEmptyKey: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched,
     true},
    {"regDeleteKey: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, true},
    {"regCreateKey: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, true},
    {"regKeyExists: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, true},
    {"regSetValueBytes: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, true},
    {"regSetValueOfKind: string: connection", DUZ_RegConnectRegistryA, connection,
     Check::Untouched, true},
    {"regDeleteValue: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, true},
    {"regGetValueOfKind: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched,
     true},
    {"regSetExpandString: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched,
     true},
    {"regGetValue: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, true},
    {"regListSubKeys: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, true},
    {"regListValueNames: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched,
     true},
    {"regDeleteTree: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, true},
    {"regCopyTree: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, true},
    {"regReplaceTree: connection", DUZ_RegConnectRegistryA, connection, Check::Untouched, true},
};

// The routine a step belongs to: its name up to the last ": ".
const Routine& routineOf(const StepCase& step) {
    const std::string name(step.name);
    return routineNamed(name.substr(0, name.rfind(": ")));
}

// A fresh test key with the keys a case works on below it.
struct CaseKeys {
    CaseKeys() {
        createKey(TestKey::root(), keys.empty);
        setValue(TestKey::root(), keys.full, "v", REG_SZ, textBytes("x"));
    }
    const TestKey key;
    const RoutineKeys keys = {key.below("empty"), key.below("full"), key.below("fresh")};
};

void checkOutputs(Check check, LONG code, const RoutineOutputs& o) {
    const bool exists = check == Check::ExistsZero;
    const bool listed = check == Check::EmptyList;
    const bool kindRead = check == Check::KindQueryFailed;
    const bool queried = kindRead || check == Check::ValueQueryFailed;
    EXPECT_EQ(o.exists, exists ? 0 : SIGNED_OUTPUT_SENTINEL);
    EXPECT_EQ(o.kind, SIGNED_OUTPUT_SENTINEL) << "the kind is written only on success";
    EXPECT_EQ(o.byteCount, kindRead ? 0u : OUTPUT_SENTINEL);
    EXPECT_EQ(o.expandable, kindRead ? 0 : SIGNED_OUTPUT_SENTINEL);
    EXPECT_EQ(o.names, listed ? nullptr : outputSentinel<char**>());
    EXPECT_EQ(o.nameCount, listed ? 0 : SIGNED_OUTPUT_SENTINEL);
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
            const CaseKeys caseKeys;
            duzFaultReset();
            const int handles = duzFaultOpenHandles();
            duzFaultFail(step.call, 1, expected.code, 0);
            RoutineOutputs outputs;
            EXPECT_EQ(routineOf(step).call(root, caseKeys.keys, machine(), outputs),
                      expected.status);
            EXPECT_TRUE(reached(step.call, expected.code));
            checkOutputs(step.check, expected.code, outputs);
            EXPECT_EQ(duzFaultOpenHandles(), handles) << "a handle stayed open";
            if (!machine()) {
                for (const OsCallRecord& close : duzFaultCallsOf(DUZ_RegCloseKey))
                    EXPECT_NE(close.key, TestKey::root()) << "a predefined root was closed";
            }
            duzFaultReset();
        }
    }
}

TEST_P(FailurePaths, AFailingCloseChangesNoStatus) {
    for (const Routine& routine : everyRoutine()) {
        SCOPED_TRACE(routine.name);
        const CaseKeys caseKeys;
        duzFaultReset();
        const int handles = duzFaultOpenHandles();
        duzFaultFail(DUZ_RegCloseKey, 1, ERROR_INVALID_HANDLE, 1);
        RoutineOutputs outputs;
        EXPECT_EQ(routine.call(root, caseKeys.keys, machine(), outputs), REG_STATUS_OK);
        EXPECT_EQ(duzFaultOpenHandles(), handles);
        duzFaultReset();
    }
}

}  // namespace
