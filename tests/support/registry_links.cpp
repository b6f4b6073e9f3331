#include "registry_links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "os.h"
#include "test_key.h"

namespace {

// Large enough for any name the registry holds.
constexpr DWORD LONG_NAME = 32768;

}  // namespace

std::u16string fullName(const std::string& path) {
    HKEY key = nullptr;
    if (os::RegOpenKeyExA(TestKey::root(), path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::vector<BYTE> block(LONG_NAME * sizeof(WCHAR));
    ULONG needed = 0;
    const NTSTATUS status = os::NtQueryKey(key, KeyNameInformation, block.data(),
                                           static_cast<ULONG>(block.size()), &needed);
    os::RegCloseKey(key);
    EXPECT_EQ(status, STATUS_SUCCESS) << "full name of " << path;
    if (status != STATUS_SUCCESS) return {};
    const auto* name = reinterpret_cast<const KEY_NAME_INFORMATION*>(block.data());
    std::u16string text(name->NameLength / sizeof(WCHAR), u'\0');
    std::memcpy(text.data(), name->Name, name->NameLength);
    return text;
}

void makeLink(const std::string& path, const std::string& target) {
    const std::u16string name = fullName(target);
    ASSERT_FALSE(name.empty());
    HKEY link = nullptr;
    ASSERT_EQ(os::RegCreateKeyExA(TestKey::root(), path.c_str(), 0, nullptr,
                                  REG_OPTION_CREATE_LINK, KEY_ALL_ACCESS, nullptr, &link, nullptr),
              ERROR_SUCCESS)
        << "creating the link " << path;
    EXPECT_EQ(os::RegSetValueExA(link, "SymbolicLinkValue", 0, REG_LINK,
                                 reinterpret_cast<const BYTE*>(name.data()),
                                 static_cast<DWORD>(name.size() * sizeof(WCHAR))),
              ERROR_SUCCESS);
    os::RegCloseKey(link);
}

std::u16string linkTarget(const std::string& path) {
    HKEY link = nullptr;
    if (os::RegOpenKeyExA(TestKey::root(), path.c_str(), REG_OPTION_OPEN_LINK, KEY_READ, &link) !=
        ERROR_SUCCESS)
        return {};
    std::vector<BYTE> bytes(LONG_NAME * sizeof(WCHAR));
    DWORD type = REG_NONE;
    DWORD size = static_cast<DWORD>(bytes.size());
    const LONG read =
        os::RegQueryValueExA(link, "SymbolicLinkValue", nullptr, &type, bytes.data(), &size);
    os::RegCloseKey(link);
    if (read != ERROR_SUCCESS || type != REG_LINK) return {};
    std::u16string text(size / sizeof(WCHAR), u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(WCHAR));
    return text;
}

bool isLink(const std::string& path) { return !linkTarget(path).empty(); }
