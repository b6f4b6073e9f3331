// NtQueryKey with KeyNameInformation: the registry's own full name of an open key, the same
// through every name of the key, and how it reports a buffer that is too small.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "raw_registry.h"
#include "registry_conformance.h"

namespace {

using RegistryKeyNames = OpenedKeyTest;

// The user behind HKEY_CURRENT_USER in Wine and in the stand-in.
const std::string userKey = "\\REGISTRY\\User\\S-1-5-21-0-0-0-1000";
const std::string userSid = "S-1-5-21-0-0-0-1000";
constexpr ULONG nameOffset = offsetof(KEY_NAME_INFORMATION, Name);

// Windows' headers give some status codes as DWORD.
constexpr NTSTATUS status(unsigned long code) { return static_cast<NTSTATUS>(code); }

// The full name of the key at the path, as text when it is ASCII, or "(status N)".
std::string fullNameOf(HKEY root, const std::string& path) {
    OpenedKey opened;
    const LONG result = openKey(root, path, &opened, KEY_READ);
    if (result != ERROR_SUCCESS) return "(open " + std::to_string(result) + ")";
    std::vector<BYTE> buffer(4096);
    ULONG needed = 0;
    const NTSTATUS queried = os::NtQueryKey(opened.handle, KeyNameInformation, buffer.data(),
                                           static_cast<ULONG>(buffer.size()), &needed);
    if (queried != STATUS_SUCCESS) return "(status " + std::to_string(queried) + ")";
    KEY_NAME_INFORMATION info;
    std::memcpy(&info, buffer.data(), nameOffset);
    EXPECT_EQ(needed, nameOffset + info.NameLength);
    std::string text;
    for (ULONG i = 0; i < info.NameLength; i += 2) {
        WCHAR unit = 0;
        std::memcpy(&unit, buffer.data() + nameOffset + i, sizeof unit);
        text += unit < 0x80 ? static_cast<char>(unit) : '#';
    }
    return text;
}

TEST_F(RegistryKeyNames, EveryNameOfAKeyGivesItsStoredFullName) {
    createKey(TestKey::root(), key.below("Mixed\\Case"));
    const std::string stored = userKey + "\\" + key.path() + "\\Mixed\\Case";
    struct Case {
        const char* label;
        HKEY root;
        std::string path;
    };
    const Case cases[] = {
        {"the current user", HKEY_CURRENT_USER, key.below("Mixed\\Case")},
        {"the user's key in HKEY_USERS", HKEY_USERS, userSid + "\\" + key.below("Mixed\\Case")},
        {"another letter case", HKEY_CURRENT_USER, key.below("mIXED\\cASE")},
        {"doubled and trailing backslashes", HKEY_CURRENT_USER, key.path() + "\\Mixed\\\\Case\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(fullNameOf(c.root, c.path), stored);
    }
    EXPECT_EQ(fullNameOf(HKEY_USERS, userSid), userKey);
    EXPECT_EQ(fullNameOf(HKEY_LOCAL_MACHINE, "Software").substr(0, 18), "\\REGISTRY\\Machine\\");
}

TEST_F(RegistryKeyNames, ABufferTooSmallTellsTheSizeNeeded) {
    const std::string name = userKey + "\\" + key.path();
    const ULONG full = nameOffset + static_cast<ULONG>(name.size() * 2);
    // Without room for any of the name, the bytes given are cleared; the size needed is told.
    for (const ULONG length : {ULONG{0}, ULONG{3}, nameOffset}) {
        SCOPED_TRACE(length);
        std::vector<BYTE> buffer(16, GUARD_BYTE);
        ULONG needed = OUTPUT_SENTINEL;
        EXPECT_EQ(os::NtQueryKey(opened.handle, KeyNameInformation,
                                 length == 0 ? nullptr : buffer.data(), length, &needed),
                  status(length < nameOffset ? STATUS_BUFFER_TOO_SMALL : STATUS_BUFFER_OVERFLOW));
        EXPECT_EQ(needed, full);
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + length),
                  std::vector<BYTE>(length, 0));
        EXPECT_EQ(buffer[length], GUARD_BYTE);
    }
    // Room for the length and one character: both are written, and the rest is cut off.
    std::vector<BYTE> buffer(16, GUARD_BYTE);
    ULONG needed = OUTPUT_SENTINEL;
    EXPECT_EQ(os::NtQueryKey(opened.handle, KeyNameInformation, buffer.data(), nameOffset + 2,
                             &needed),
              status(STATUS_BUFFER_OVERFLOW));
    EXPECT_EQ(needed, full);
    KEY_NAME_INFORMATION info;
    std::memcpy(&info, buffer.data(), nameOffset);
    EXPECT_EQ(info.NameLength, full - nameOffset);
    EXPECT_EQ(buffer[nameOffset], '\\');
    EXPECT_EQ(buffer[nameOffset + 1], 0);
    EXPECT_EQ(buffer[nameOffset + 2], GUARD_BYTE);
}

TEST_F(RegistryKeyNames, HandlesWithoutANameAreRefused) {
    std::vector<BYTE> buffer(4096, GUARD_BYTE);
    const ULONG size = static_cast<ULONG>(buffer.size());
    ULONG needed = OUTPUT_SENTINEL;
    // The predefined handles belong to the registry's client side alone.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CLASSES_ROOT}) {
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(root));
        EXPECT_EQ(os::NtQueryKey(root, KeyNameInformation, buffer.data(), size, &needed),
                  status(STATUS_INVALID_HANDLE));
    }
    EXPECT_EQ(os::NtQueryKey(nullptr, KeyNameInformation, buffer.data(), size, &needed),
              status(STATUS_INVALID_HANDLE));
    EXPECT_EQ(os::NtQueryKey(opened.handle, MaxKeyInfoClass,
                             buffer.data(), size, &needed),
              status(STATUS_INVALID_PARAMETER));

    OpenedKey doomed;
    ASSERT_EQ(createAndOpenKey(TestKey::root(), key.below("doomed"), &doomed), ERROR_SUCCESS);
    ASSERT_EQ(os::RegDeleteKeyA(TestKey::root(), key.below("doomed").c_str()), ERROR_SUCCESS);
    EXPECT_EQ(os::NtQueryKey(doomed.handle, KeyNameInformation, buffer.data(), size, &needed),
              status(STATUS_KEY_DELETED));
    const HKEY closed = doomed.handle;
    doomed.close();
    EXPECT_EQ(os::NtQueryKey(closed, KeyNameInformation, buffer.data(), size,
                             &needed),
              status(STATUS_INVALID_HANDLE));
    EXPECT_EQ(needed, OUTPUT_SENTINEL);
    EXPECT_EQ(buffer[0], GUARD_BYTE);
}

}  // namespace
