// The settings every creating routine hands to RegCreateKeyExA, on new and on existing keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "class_text.h"
#include "fault_record.h"
#include "raw_registry.h"
#include "registry_lib.h"
#include "registry_test.h"

namespace {

using KeyCreationDescriptor = RegistryTest;

// Runs four routines that create a missing key through one table of lambdas and checks what each
// of them hands to RegCreateKeyExA. The parameterised tests walk the whole table: they clear the
// call record, run one routine and then look up the calls it made. The clearing has to stand
// between the preparation and the run, so that the counts cover the routine alone. A routine added
// to the table gets the checks for new and for existing keys without further code.
struct CreatingRoutine {
    const char* name;
    std::function<RegStatus(const char* path, const char* machine)> run;
};

// The number 1 with its lowest byte first. The two rows that pass it also pass the length 4, which
// has to match this array.
const BYTE number[4] = {1, 0, 0, 0};

const CreatingRoutine creatingRoutines[] = {
    {"regCreateKey",
     [](const char* path, const char* machine) {
         return regCreateKey(TestKey::rootName, path, machine);
     }},
    {"regSetExpandString",
     [](const char* path, const char* machine) {
         return regSetExpandString(TestKey::rootName, path, "v", "x", machine);
     }},
    {"regSetValueBytes",
     [](const char* path, const char* machine) {
         return regSetValueBytes(TestKey::rootName, path, "v", number, 4, REG_DWORD, machine);
     }},
    {"regSetValueOfKind",
     [](const char* path, const char* machine) {
         return regSetValueOfKind(TestKey::rootName, path, "v", number, VALUE_KIND_NUMBER, 4, 0,
                                  machine);
     }},
};

void expectCreationSettings(const OsCallRecord& create, const std::string& path) {
    EXPECT_EQ(create.text, path);
    EXPECT_EQ(create.keyClass, "Application Global Data");
    EXPECT_EQ(create.options, 0u);
    // Equals KEY_READ | KEY_WRITE, 0x20019 | 0x20006.
    EXPECT_EQ(create.number, 0x2001Fu);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(create.hasSecurity);
    // The size in a 64-bit build: 4 bytes of length, 4 of padding, an 8-byte pointer, 4 for the
    // flag and 4 of padding.
    EXPECT_EQ(create.security.nLength, 24u);
    EXPECT_EQ(create.security.bInheritHandle, TRUE);
    EXPECT_NE(create.security.lpSecurityDescriptor, nullptr);
}

using KeyCreation = RegistryMachineTest;
DUZ_INSTANTIATE_MACHINE_CASES(KeyCreation);

TEST_P(KeyCreation, ANewKeyGetsTheClassTextAccessAndSecurityAttributes) {
    for (const CreatingRoutine& routine : creatingRoutines) {
        SCOPED_TRACE(routine.name);
        // Each routine gets a path of its own; with a shared one, only the first routine would
        // meet a missing key.
        const std::string path = key.below(std::string("new-") + routine.name);
        duzFaultReset();
        ASSERT_EQ(routine.run(path.c_str(), machine()), REG_STATUS_OK);
        const auto creates = duzFaultCallsOf(DUZ_RegCreateKeyExA);
        ASSERT_EQ(creates.size(), 1u);
        const auto connects = duzFaultCallsOf(DUZ_RegConnectRegistryA);
        ASSERT_EQ(connects.size(), machine() ? 1u : 0u);
        expectCreationSettings(creates[0], path);
        // Locally the creation starts from the predefined key, remotely from the connection.
        if (!machine()) {
            EXPECT_EQ(creates[0].key, TestKey::root());
        }
        const auto initialisations = duzFaultCallsOf(DUZ_InitializeSecurityDescriptor);
        ASSERT_EQ(initialisations.size(), 1u);
        EXPECT_EQ(initialisations[0].number, 1u);
        EXPECT_EQ(keyClassText(HKEY_CURRENT_USER, path), "Application Global Data");
    }
}

TEST_P(KeyCreation, AnExistingKeyIsOpenedWithItsClassTextUnchanged) {
    for (const CreatingRoutine& routine : creatingRoutines) {
        SCOPED_TRACE(routine.name);
        const std::string path = key.below(std::string("old-") + routine.name);
        createKey(TestKey::root(), path, "Older Class");
        setValue(TestKey::root(), path, "kept", REG_SZ, textBytes("x"));
        duzFaultReset();
        ASSERT_EQ(routine.run(path.c_str(), machine()), REG_STATUS_OK);
        const auto creates = duzFaultCallsOf(DUZ_RegCreateKeyExA);
        ASSERT_EQ(creates.size(), 1u);
        expectCreationSettings(creates[0], path);
        EXPECT_EQ(readRawValue(TestKey::root(), path, "kept").bytes, textBytes("x"));
        // Not read back: Wine gives an existing key the class text that RegCreateKeyExA
        // names, where Windows keeps the one it had, so only the call record can show that
        // the routine does nothing beyond that call.
    }
}

TEST_F(KeyCreationDescriptor, AFailedDescriptorDoesNotStopTheCreation) {
    duzFaultFail(DUZ_InitializeSecurityDescriptor, 1, ERROR_INVALID_PARAMETER, 0);
    EXPECT_EQ(regCreateKey(TestKey::rootName, key.path().c_str(), nullptr), REG_STATUS_OK);
    EXPECT_TRUE(keyExists(TestKey::root(), key.path()));
}

}  // namespace
