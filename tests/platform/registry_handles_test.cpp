// Handles: predefined roots, closed and invalid handles, access rights, connecting, and the
// classes root as a view of the machine's classes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "machine_name.h"
#include "raw_registry.h"
#include "registry_conformance.h"
#include "registry_test.h"

using namespace std::string_view_literals;

namespace {

using RegistryHandles = RegistryTest;

// The roots that the connection test expects to get back unchanged.
const HKEY fourRoots[] = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_USERS, HKEY_CLASSES_ROOT};

TEST_F(RegistryHandles, ClosingAPredefinedHandleIsHarmless) {
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                      HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA}) {
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(root));
        EXPECT_EQ(os::RegCloseKey(root), ERROR_SUCCESS);
    }
    // Making and finding a key after the closes shows that the root the tests work under still
    // serves.
    createKey(TestKey::root(), key.path());
    EXPECT_TRUE(keyExists(TestKey::root(), key.path()));
}

TEST_F(RegistryHandles, AClosedOrInvalidHandleGivesInvalidHandle) {
    // A plain handle, so that its number is still at hand after the close. Nothing may be opened
    // between the close and the loop, since a new handle could take that number and make it valid
    // again.
    HKEY closed = nullptr;
    ASSERT_EQ(os::RegCreateKeyExA(TestKey::root(), key.path().c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &closed, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(os::RegCloseKey(closed), ERROR_SUCCESS);
    const HKEY unknown = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x12345678));
    for (HKEY handle : {closed, static_cast<HKEY>(nullptr), unknown}) {
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(handle));
        // The sentinel tells an output that the call cleared from one that it never touched.
        HKEY opened = outputSentinel<HKEY>();
        DWORD size = 4;
        BYTE data[4] = {};
        char name[8];
        DWORD nameSize = sizeof name;
        EXPECT_EQ(os::RegOpenKeyExA(handle, "x", 0, KEY_READ, &opened), ERROR_INVALID_HANDLE);
        // Wine refuses a null handle before it clears the output.
        EXPECT_EQ(opened, handle ? nullptr : outputSentinel<HKEY>());
        EXPECT_EQ(os::RegCreateKeyExA(handle, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                      &opened, nullptr),
                  ERROR_INVALID_HANDLE);
        // The buffer and its size are in order, so the handle is the only thing left to refuse.
        EXPECT_EQ(os::RegQueryValueExA(handle, "v", nullptr, nullptr, data, &size),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(os::RegSetValueExA(handle, "v", 0, REG_BINARY, data, 4), ERROR_INVALID_HANDLE);
        EXPECT_EQ(os::RegDeleteValueA(handle, "v"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(os::RegDeleteKeyA(handle, "x"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(os::RegEnumKeyA(handle, 0, name, sizeof name), ERROR_INVALID_HANDLE);
        EXPECT_EQ(os::RegEnumValueA(handle, 0, name, &nameSize, nullptr, nullptr, nullptr,
                                    nullptr),
                  ERROR_INVALID_HANDLE);
        // A second close is refused too, unlike the close of a predefined root.
        EXPECT_EQ(os::RegCloseKey(handle), ERROR_INVALID_HANDLE);
    }
}

// Handles opened and closed in turn, each on a key of its own with rights of its own and
// listed: every new handle names only its key, grants only its rights and lists from the
// start, and every closed one that no new handle took the number of stays closed.
TEST_F(RegistryHandles, EachNewHandleIsItsOwnWhateverWasClosedBefore) {
    const char* const names[] = {"a", "b", "c"};
    // Numbers of handles already closed, kept to check that they stay closed while later handles
    // are open.
    std::vector<HKEY> closed;
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        const std::string path = key.below(names[i]);
        // The same number of changes in each key, so that only the key tells them apart.
        createKey(TestKey::root(), path + "\\" + names[i] + "1");
        createKey(TestKey::root(), path + "\\" + names[i] + "2");
        HKEY handle = nullptr;
        // "a" and "c" are opened with all rights and "b" for reading only, so rights left over
        // from the handle before would show in the write below.
        const REGSAM access = i % 2 ? KEY_READ : KEY_ALL_ACCESS;
        ASSERT_EQ(os::RegOpenKeyExA(TestKey::root(), path.c_str(), 0, access, &handle),
                  ERROR_SUCCESS);
        // The second and then the first, so that a listing that went on from the handle
        // before would give the other key's second.
        char name[8];
        ASSERT_EQ(os::RegEnumKeyA(handle, 1, name, sizeof name), ERROR_SUCCESS);
        EXPECT_EQ(std::string(name), std::string(names[i]) + "2");
        ASSERT_EQ(os::RegEnumKeyA(handle, 0, name, sizeof name), ERROR_SUCCESS);
        EXPECT_EQ(std::string(name), std::string(names[i]) + "1");
        // A value of no bytes is enough to try the right to write; only the handle on "b" must be
        // refused.
        EXPECT_EQ(os::RegSetValueExA(handle, "v", 0, REG_BINARY, nullptr, 0),
                  i % 2 ? ERROR_ACCESS_DENIED : ERROR_SUCCESS);
        // Windows and Wine give a closed handle's number to a later handle; the stand-in
        // never does.
        for (HKEY gone : closed) {
            // If the number was reused, closing it would close the handle under test.
            if (gone != handle) {
                EXPECT_EQ(os::RegCloseKey(gone), ERROR_INVALID_HANDLE);
            }
        }
        EXPECT_EQ(os::RegCloseKey(handle), ERROR_SUCCESS);
        closed.push_back(handle);
    }
}

// Wine checks the rights a handle was opened with for reading, writing and enumerating, but
// not for making a subkey below it, which Windows refuses without KEY_CREATE_SUB_KEY.
TEST_F(RegistryHandles, AHandleAllowsWhatItsAccessRightsAllow) {
    setValue(TestKey::root(), key.path(), "v", REG_DWORD, bytesOf("\1\2\3\4"sv));
    createKey(TestKey::root(), key.below("sub"));
    const BYTE data[4] = {5, 6, 7, 8};
    char name[8];
    DWORD nameSize = sizeof name;
    // The queries below pass no data buffer and ask only for the size, so it needs no room at the
    // start.
    DWORD size = 0;

    OpenedKey reader;
    ASSERT_EQ(openKey(TestKey::root(), key.path(), &reader, KEY_READ), ERROR_SUCCESS);
    // Both refused calls leave "v" in place, which the query after them depends on.
    EXPECT_EQ(os::RegSetValueExA(reader.handle, "v", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);
    EXPECT_EQ(os::RegDeleteValueA(reader.handle, "v"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(os::RegQueryValueExA(reader.handle, "v", nullptr, nullptr, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(os::RegEnumKeyA(reader.handle, 0, name, sizeof name), ERROR_SUCCESS);
    OpenedKey child;
    EXPECT_EQ(createAndOpenKey(reader.handle, "made through a reader", &child), ERROR_SUCCESS);

    OpenedKey writer;
    // The reverse of the reader: this single right lets values be written, but not queried or
    // listed.
    ASSERT_EQ(openKey(TestKey::root(), key.path(), &writer, KEY_SET_VALUE), ERROR_SUCCESS);
    EXPECT_EQ(os::RegQueryValueExA(writer.handle, "v", nullptr, nullptr, nullptr, &size),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(os::RegEnumKeyA(writer.handle, 0, name, sizeof name), ERROR_ACCESS_DENIED);
    EXPECT_EQ(os::RegEnumValueA(writer.handle, 0, name, &nameSize, nullptr, nullptr, nullptr,
                                nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(os::RegSetValueExA(writer.handle, "v", 0, REG_DWORD, data, 4), ERROR_SUCCESS);
    OpenedKey opened;
    // Rights are asked for anew at each open, so a handle that cannot read still leads to a
    // readable handle on a subkey.
    EXPECT_EQ(openKey(writer.handle, "sub", &opened, KEY_READ), ERROR_SUCCESS);

    OpenedKey generic;
    // The generic right works as KEY_READ does here: the query passes and the write is refused.
    ASSERT_EQ(openKey(TestKey::root(), key.path(), &generic, GENERIC_READ), ERROR_SUCCESS);
    EXPECT_EQ(os::RegQueryValueExA(generic.handle, "v", nullptr, nullptr, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(os::RegSetValueExA(generic.handle, "v", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);
    OpenedKey most;
    // Asks for whatever the caller may have, which for this key includes writing.
    ASSERT_EQ(openKey(TestKey::root(), key.path(), &most, MAXIMUM_ALLOWED), ERROR_SUCCESS);
    EXPECT_EQ(os::RegSetValueExA(most.handle, "v", 0, REG_DWORD, data, 4), ERROR_SUCCESS);
}

std::string lowerCase(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so a char that may be signed
    // goes through unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Wine answers a connection to this machine with the predefined handle itself.
TEST_F(RegistryHandles, ThisMachineConnectsForEveryRoot) {
    const std::string host = localMachineName();
    setValue(TestKey::root(), key.path(), "v", REG_DWORD, bytesOf("\1\2\3\4"sv));
    // The name counts in any case, and either bare or after exactly two backslashes.
    const std::string names[] = {"", host, lowerCase(host), "\\\\" + host};
    for (const std::string& machine : names) {
        SCOPED_TRACE("machine \"" + machine + "\"");
        for (HKEY root : fourRoots) {
            SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(root));
            HKEY connected = outputSentinel<HKEY>();
            ASSERT_EQ(os::RegConnectRegistryA(machine.c_str(), root, &connected), ERROR_SUCCESS);
            EXPECT_EQ(connected, root);
            // The connected handle is the root itself, so this closes a predefined handle, and the
            // root goes on working for the next name.
            EXPECT_EQ(os::RegCloseKey(connected), ERROR_SUCCESS);
        }
        HKEY connected = outputSentinel<HKEY>();
        ASSERT_EQ(os::RegConnectRegistryA(machine.c_str(), TestKey::root(), &connected),
                  ERROR_SUCCESS);
        // Reading a value back shows that the connection can be used, beyond having the right
        // number.
        EXPECT_EQ(readRawValue(connected, key.path(), "v").bytes, bytesOf("\1\2\3\4"sv));
        EXPECT_EQ(os::RegCloseKey(connected), ERROR_SUCCESS);
    }
    HKEY connected = outputSentinel<HKEY>();
    // A null name also means this machine.
    EXPECT_EQ(os::RegConnectRegistryA(nullptr, HKEY_USERS, &connected), ERROR_SUCCESS);
    EXPECT_EQ(connected, HKEY_USERS);
    EXPECT_EQ(os::RegCloseKey(connected), ERROR_SUCCESS);
}

TEST_F(RegistryHandles, AnyOtherMachineCannotBeReached) {
    const std::string host = localMachineName();
    // Near misses of the local name: a space after it, one or three backslashes before it, or
    // backslashes alone. The usual aliases "localhost" and "." are not taken for this machine
    // either.
    const std::string names[] = {unreachableMachine, host + " ", "\\" + host, "\\\\\\" + host,
                                 "\\\\", "localhost", "."};
    for (const std::string& machine : names) {
        SCOPED_TRACE("machine \"" + machine + "\"");
        HKEY connected = outputSentinel<HKEY>();
        EXPECT_EQ(os::RegConnectRegistryA(machine.c_str(), HKEY_LOCAL_MACHINE, &connected),
                  ERROR_BAD_NETPATH);
        // A failed connection leaves the output as it was, while opening through a closed handle
        // clears it.
        EXPECT_EQ(connected, outputSentinel<HKEY>());
    }
}

TEST_F(RegistryHandles, TheClassesRootIsAViewOfTheMachinesClasses) {
    // The part after the last backslash. Without one, rfind gives npos, and adding 1 wraps to 0,
    // which takes the whole path.
    const std::string leaf = key.path().substr(key.path().rfind('\\') + 1);
    const std::string machinePath = "Software\\Classes\\Duz64Izu221Tests-" + leaf;
    // The same name in small letters, so each lookup through the classes root also shows that case
    // does not matter.
    const std::string classesPath = "duz64izu221tests-" + leaf;
    // These keys lie outside the test's own key, so the test clears them itself: here in case an
    // earlier run stopped halfway, and again at the end.
    deleteKeyTree(HKEY_LOCAL_MACHINE, machinePath);

    setValue(HKEY_LOCAL_MACHINE, machinePath, "fromMachine", REG_SZ, textBytes("m"));
    EXPECT_EQ(readRawValue(HKEY_CLASSES_ROOT, classesPath, "FROMMACHINE").bytes, textBytes("m"));
    // Now the other way round: what is written through the classes root must appear under the
    // machine's classes, and a delete there must remove it here.
    setValue(HKEY_CLASSES_ROOT, classesPath + "\\sub", "fromClasses", REG_SZ, textBytes("c"));
    EXPECT_EQ(readRawValue(HKEY_LOCAL_MACHINE, machinePath + "\\sub", "fromClasses").bytes,
              textBytes("c"));
    EXPECT_EQ(os::RegDeleteKeyA(HKEY_CLASSES_ROOT, (classesPath + "\\sub").c_str()), ERROR_SUCCESS);
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, machinePath + "\\sub"));
    deleteKeyTree(HKEY_LOCAL_MACHINE, machinePath);
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, classesPath));
}

TEST(RegistrySecurityDescriptor, RevisionOneMakesAnEmptyDescriptor) {
    SECURITY_DESCRIPTOR descriptor;
    // Filled with guard bytes first, so every zero and null below must come from the call.
    std::memset(&descriptor, GUARD_BYTE, sizeof descriptor);
    EXPECT_NE(os::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION), FALSE);
    EXPECT_EQ(descriptor.Revision, 1);
    EXPECT_EQ(descriptor.Sbz1, 0);
    EXPECT_EQ(descriptor.Control, 0);
    EXPECT_EQ(descriptor.Owner, nullptr);
    EXPECT_EQ(descriptor.Group, nullptr);
    EXPECT_EQ(descriptor.Sacl, nullptr);
    EXPECT_EQ(descriptor.Dacl, nullptr);
}

TEST(RegistrySecurityDescriptor, AnotherRevisionIsRefused) {
    // The values on either side of the one accepted revision, 1.
    for (DWORD revision : {0u, 2u}) {
        SCOPED_TRACE(revision);
        SECURITY_DESCRIPTOR descriptor;
        std::memset(&descriptor, GUARD_BYTE, sizeof descriptor);
        // Cleared before the call, so that the code read afterwards cannot be left from an earlier
        // failure.
        setLastErrorCode(0);
        EXPECT_EQ(os::InitializeSecurityDescriptor(&descriptor, revision), FALSE);
        EXPECT_EQ(lastErrorCode(), static_cast<DWORD>(ERROR_UNKNOWN_REVISION));
        // The guard byte is still there, so the refused call did not set the revision.
        EXPECT_EQ(descriptor.Revision, GUARD_BYTE);
    }
}

}  // namespace
