// Root-key names, remote machines, the closing rule and the security attributes record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "fault_record.h"
#include "machine_name.h"
#include "registry_internal.h"
#include "registry_lib.h"
#include "registry_test.h"

namespace {

using duz::regSameIgnoringAsciiCase;
using RootKeys = RegistryTest;

// Checks three helpers: one turns a root name and an optional machine into a root handle, one
// closes handles and turns an OS code into a status, and one fills the security attributes.
// Ownership links the first two. A root resolved without a machine is a predefined key and stays
// open, while one resolved with a machine is a connection that has to be closed. The machine
// argument tells the closing helper which of the two it has, so it must be the same one the root
// was resolved with.
struct RootCase {
    const char* name;
    HKEY handle;
};

const RootCase rootsInAnyCase[] = {
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"hkey_local_machine", HKEY_LOCAL_MACHINE},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},   {"hKeY_cUrReNt_UsEr", HKEY_CURRENT_USER},
    {"HKEY_USERS", HKEY_USERS},                 {"hkey_Users", HKEY_USERS},
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {"Hkey_Classes_Root", HKEY_CLASSES_ROOT},
};

TEST_F(RootKeys, RootNamesInAnyLetterCaseGiveTheirPredefinedKey) {
    for (const RootCase& c : rootsInAnyCase) {
        SCOPED_TRACE(c.name);
        HKEY root = outputSentinel<HKEY>();
        EXPECT_EQ(regResolveRoot(c.name, &root, nullptr), REG_STATUS_OK);
        EXPECT_EQ(root, c.handle);
    }
    EXPECT_EQ(duzFaultCallCount(DUZ_RegConnectRegistryA), 0);
}

// The comparison of root names and of the names in two full key names: only ASCII letters
// fold, whether a byte falls within a run of eight compared together or in the rest.
TEST(AsciiCaseComparison, OnlyAsciiLettersFoldInEveryPlace) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
        {"Software\\Classes\\x", "SOFTWARE\\classes\\X", true},
        {"ABCDEFG_", "ABCDEFG\x7F", false},   // 0x7F and '_' are 0x20 apart, as are the pairs below
        {"ABCDEFGH_", "ABCDEFGH\x7F", false},
        {"ABCDEFG@", "ABCDEFG`", false},
        {"ABCDEFG[", "ABCDEFG{", false},
        {"ABCDEFG^", "ABCDEFG~", false},
        {"abcdefg\xD2", "ABCDEFG\xF2", false},  // letters in code pages, but not ASCII ones
        {"abcdefgh\xC9", "ABCDEFGH\xE9", false},
        {"abcdefg\xF2", "ABCDEFG\xF2", true},
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPR", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        EXPECT_EQ(regSameIgnoringAsciiCase(c.a, std::strlen(c.a), c.b, std::strlen(c.b)), c.same);
        EXPECT_EQ(regSameIgnoringAsciiCase(c.b, std::strlen(c.b), c.a, std::strlen(c.a)), c.same);
    }
}

TEST_F(RootKeys, EveryOtherRootNameIsInvalidAndNothingIsTouched) {
    const std::string names[] = {
        "HKLM",
        "HKEY_LOCAL_MACHINE ",
        " HKEY_LOCAL_MACHINE",
        "HKEY_CURRENT_CONFIG",
        "",
        "HKEY_LOCAL_MACHIN",
        "HKEY_LOCAL_MACHINE\\Software",
        "HKEY_LOCAL_MACHINE_",
        "HKEY_US\xC9RS",  // only ASCII letters fold: 0xC9 is no 'E' and no 'e'
        "HKEY_USERS\t",
        // 0x7F is 0x20 above '_' but no letter, and 0xF2 a small 'r' but for its top bit:
        // neither folds onto a root name's byte, in the first eight bytes or beyond them.
        "HKEY\x7FUSERS",
        "HKEY_LOCAL\x7FMACHINE",
        "HKEY_CURRENT_USE\xF2",
        std::string(100000, 'H'),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE("root name \"" + name.substr(0, 40) + "\"");
        for (const char* machine : {static_cast<const char*>(nullptr), unreachableMachine}) {
            HKEY root = outputSentinel<HKEY>();
            EXPECT_EQ(regResolveRoot(name.c_str(), &root, machine), REG_STATUS_INVALID_KEY);
            EXPECT_EQ(root, outputSentinel<HKEY>());
        }
    }
    EXPECT_EQ(duzFaultCallCount(DUZ_RegConnectRegistryA), 0);
}

TEST_F(RootKeys, ThisMachinesNameConnectsForEveryRoot) {
    const std::string machine = localMachineName();
    for (const RootCase& c : rootsInAnyCase) {
        SCOPED_TRACE(c.name);
        duzFaultReset();
        HKEY root = outputSentinel<HKEY>();
        ASSERT_EQ(regResolveRoot(c.name, &root, machine.c_str()), REG_STATUS_OK);
        EXPECT_NE(root, outputSentinel<HKEY>());
        const auto connects = duzFaultCallsOf(DUZ_RegConnectRegistryA);
        ASSERT_EQ(connects.size(), 1u);
        EXPECT_EQ(connects[0].text, machine);
        EXPECT_EQ(connects[0].key, c.handle);
        os::RegCloseKey(root);
    }
}

TEST_F(RootKeys, AnEmptyMachineNameIsHandedToTheConnectionUnchanged) {
    HKEY root = outputSentinel<HKEY>();
    ASSERT_EQ(regResolveRoot("HKEY_CURRENT_USER", &root, ""), REG_STATUS_OK);
    const auto connects = duzFaultCallsOf(DUZ_RegConnectRegistryA);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_FALSE(connects[0].textNull);
    EXPECT_EQ(connects[0].text, "");
    os::RegCloseKey(root);
}

TEST_F(RootKeys, AMachineThatCannotBeReachedGives30WithNothingHeld) {
    for (const RootCase& c : rootsInAnyCase) {
        SCOPED_TRACE(c.name);
        HKEY root = outputSentinel<HKEY>();
        EXPECT_EQ(regResolveRoot(c.name, &root, unreachableMachine), REG_STATUS_NODE_UNREACHABLE);
    }
    EXPECT_EQ(duzFaultCallCount(DUZ_RegCloseKey), 0);
}

TEST_F(RootKeys, EveryRefusedConnectionGives30WhateverItsReason) {
    const std::string machine = localMachineName();
    for (const LONG code : {2, 5, 53, 87, 1314, 1722}) {
        SCOPED_TRACE("connection refused with " + std::to_string(code));
        duzFaultReset();
        duzFaultFail(DUZ_RegConnectRegistryA, 1, code, 0);
        HKEY root = outputSentinel<HKEY>();
        EXPECT_EQ(regResolveRoot("HKEY_LOCAL_MACHINE", &root, machine.c_str()),
                  REG_STATUS_NODE_UNREACHABLE);
        EXPECT_EQ(duzFaultCallCount(DUZ_RegCloseKey), 0);
    }
}

// Opens the test's key, creating it, so the closing rule has a real handle to close.
HKEY openTestKey(const TestKey& testKey) {
    HKEY handle = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
    // returns void.
    EXPECT_EQ(os::RegCreateKeyExA(TestKey::root(), testKey.path().c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    return handle;
}

TEST_F(RootKeys, TheClosingRuleClosesTheKeyThenTheConnectedRoot) {
    const std::string machine = localMachineName();
    HKEY opened = openTestKey(key);
    HKEY root = nullptr;
    ASSERT_EQ(regResolveRoot(TestKey::rootName, &root, machine.c_str()), REG_STATUS_OK);
    duzFaultReset();
    EXPECT_EQ(regCloseAndMap(opened, ERROR_PRIVILEGE_NOT_HELD, machine.c_str(), root),
              REG_STATUS_PERMISSION_DENIED);
    const auto closes = duzFaultCallsOf(DUZ_RegCloseKey);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[0].key, opened);
    EXPECT_EQ(closes[1].key, root);
}

TEST_F(RootKeys, TheClosingRuleNeverClosesAPredefinedRoot) {
    HKEY opened = openTestKey(key);
    duzFaultReset();
    EXPECT_EQ(regCloseAndMap(opened, ERROR_FILE_NOT_FOUND, nullptr, HKEY_CURRENT_USER),
              REG_STATUS_KEY_NOT_FOUND);
    const auto closes = duzFaultCallsOf(DUZ_RegCloseKey);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].key, opened);
}

TEST_F(RootKeys, TheClosingRuleClosesOnlyWhatIsSet) {
    EXPECT_EQ(regCloseAndMap(nullptr, ERROR_SUCCESS, nullptr, HKEY_CURRENT_USER), REG_STATUS_OK);
    EXPECT_EQ(regCloseAndMap(nullptr, ERROR_ACCESS_DENIED, unreachableMachine, nullptr),
              REG_STATUS_PERMISSION_DENIED);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegCloseKey), 0);
}

TEST_F(RootKeys, TheSecurityAttributesHoldAnInheritableDescriptorOfRevisionOne) {
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES attributes;
    attributes.nLength = OUTPUT_SENTINEL;
    attributes.lpSecurityDescriptor = nullptr;
    attributes.bInheritHandle = static_cast<BOOL>(OUTPUT_SENTINEL);
    EXPECT_NE(regInitSecurityAttributes(&attributes, &descriptor), FALSE);
    EXPECT_EQ(attributes.nLength, 24u);
    EXPECT_EQ(attributes.lpSecurityDescriptor, &descriptor);
    EXPECT_EQ(attributes.bInheritHandle, TRUE);
    const auto initialisations = duzFaultCallsOf(DUZ_InitializeSecurityDescriptor);
    ASSERT_EQ(initialisations.size(), 1u);
    EXPECT_EQ(initialisations[0].number, static_cast<DWORD>(SECURITY_DESCRIPTOR_REVISION));
}

TEST_F(RootKeys, AFailedDescriptorIsReportedAndTheRecordStillFilled) {
    duzFaultFail(DUZ_InitializeSecurityDescriptor, 1, ERROR_INVALID_PARAMETER, 0);
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES attributes{};
    EXPECT_EQ(regInitSecurityAttributes(&attributes, &descriptor), FALSE);
    EXPECT_EQ(attributes.nLength, 24u);
    EXPECT_EQ(attributes.lpSecurityDescriptor, &descriptor);
    EXPECT_EQ(attributes.bInheritHandle, TRUE);
}

}  // namespace
