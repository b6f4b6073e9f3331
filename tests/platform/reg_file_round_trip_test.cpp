// A save of the Linux stand-in's registry loads back to the same registry and saves again to
// the same bytes, in whatever code page the test runs, for what the ANSI functions accept: a
// table of names made from the code page itself (every lead byte with a trail byte 0x5C where
// the code page has such characters, names ending in a lone lead byte, bytes that are no
// character) and values of every type. A key whose name ends in a lone lead byte holds a zero
// unit there, which a key line cannot write: the save leaves it out.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reg_file_support.h"
#include "registry_conformance.h"

namespace {

// Names of the code page: plain ones, and for each lead byte the character it makes with a
// trail byte 0x5C and the lead byte alone at the end; bytes above 0x7F one by one where there
// are no lead bytes.
std::vector<std::string> namesOfCodePage() {
    std::vector<std::string> names = {"plain", "Mixed Case", "a\"quote", "back\\slash"};
    bool leadBytes = false;
    for (int byte = 0x81; byte <= 0xFE; ++byte) {
        const char lead = static_cast<char>(byte);
        if (!os::IsDBCSLeadByte(static_cast<BYTE>(byte))) continue;
        leadBytes = true;
        names.push_back(std::string("t") + lead + '\x5c' + "x");
        if (byte % 8 == 1) names.push_back(std::string("lone") + lead);
    }
    if (!leadBytes)
        for (int byte = 0x80; byte <= 0xFF; byte += 3)
            names.push_back(std::string("b") + static_cast<char>(byte));
    return names;
}

struct Typed {
    DWORD type;
    std::vector<BYTE> bytes;
};

const std::vector<Typed>& valuesOfEveryType() {
    static const std::vector<Typed> values = {
        {REG_NONE, {}},
        {REG_SZ, {'t', 'e', 'x', 't', 0}},
        {REG_SZ, {'n', 'o', ' ', 'e', 'n', 'd'}},
        {REG_SZ, {'t', 'w', 'o', 0, 'p', 'a', 'r', 't', 's', 0}},
        {REG_SZ, {'l', 'i', 'n', 'e', '\r', '\n', 0}},
        {REG_EXPAND_SZ, {'%', 'P', 'A', 'T', 'H', '%', 0xe9, 0}},
        {REG_BINARY, {0, 1, 0xfe, 0xff}},
        {REG_DWORD, {1, 2, 3, 4}},
        {REG_DWORD, {1, 2}},
        {REG_DWORD_BIG_ENDIAN, {1, 2, 3, 4}},
        {REG_LINK, {'l', 0, 'k', 0}},
        {REG_MULTI_SZ, {'a', 0, 0xa4, 0x5c, 0, 0}},
        {REG_RESOURCE_LIST, {9, 8, 7}},
        {REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {0x12345, {0x5c, 0x81}},
    };
    return values;
}

// Writes the value through the ANSI function. A byte that is not zero follows the bytes, where
// a string write looks for a terminator that its count left out.
LONG setTyped(HKEY key, const std::string& name, const Typed& value) {
    std::vector<BYTE> bytes = value.bytes;
    bytes.push_back(0x55);
    return os::RegSetValueExA(key, name.c_str(), 0, value.type, bytes.data(),
                              static_cast<DWORD>(value.bytes.size()));
}

// Every key and value below the key, through the wide functions, which see the registry as
// it holds them.
void dumpWide(HKEY key, const std::u16string& path, std::vector<std::string>* out) {
    WCHAR name[16384];
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = 16384, type = 0, size = 0;
        if (os::RegEnumValueW(key, i, name, &nameSize, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(size + 1);
        DWORD read = size;
        std::u16string valueName(reinterpret_cast<char16_t*>(name), nameSize);
        os::RegQueryValueExW(key, reinterpret_cast<LPCWSTR>(valueName.c_str()), nullptr, &type,
                             data.data(), &read);
        std::string line = "value ";
        for (char16_t unit : path + u"|" + valueName) line += std::to_string(unit) + ",";
        line += " type " + std::to_string(type) + ":";
        for (DWORD k = 0; k < read; ++k) line += " " + std::to_string(data[k]);
        out->push_back(line);
    }
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = 256;
        if (os::RegEnumKeyExW(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        const std::u16string child(reinterpret_cast<char16_t*>(name), nameSize);
        // A key line cannot write a zero unit, so a save leaves out the key whose name holds
        // one (a name ending in a lone lead byte), with its line.
        if (child.find(u'\0') != std::u16string::npos) continue;
        std::string line = "key ";
        for (char16_t unit : path + u"\\" + child) line += std::to_string(unit) + ",";
        out->push_back(line);
        HKEY opened = nullptr;
        ASSERT_EQ(os::RegOpenKeyExW(key, reinterpret_cast<LPCWSTR>(child.c_str()), 0, KEY_READ,
                                    &opened),
                  ERROR_SUCCESS);
        dumpWide(opened, path + u"\\" + child, out);
        os::RegCloseKey(opened);
    }
}

class RegFileRoundTrip : public OpenedKeyTest {};

TEST_F(RegFileRoundTrip, ASaveLoadsBackToTheSameRegistryAndSavesToTheSameBytes) {
    const std::vector<std::string> names = namesOfCodePage();
    const std::vector<Typed>& values = valuesOfEveryType();
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE("name " + std::to_string(i));
        OpenedKey created;
        ASSERT_EQ(createAndOpenKey(opened.handle, names[i], &created), ERROR_SUCCESS);
        // The name names a value of the key, and one of the test's key.
        const Typed& value = values[i % values.size()];
        for (HKEY holder : {created.handle, opened.handle})
            ASSERT_EQ(setTyped(holder, names[i], value), ERROR_SUCCESS);
    }
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(setTyped(opened.handle, "value " + std::to_string(i), values[i]), ERROR_SUCCESS);
    const std::u16string path(key.path().begin(), key.path().end());
    std::vector<std::string> before;
    dumpWide(opened.handle, path, &before);
    ASSERT_FALSE(before.empty());

    const std::vector<BYTE> saved = regFileOfStore();
    opened.close();
    // Removed through the file loader's own deletion, which reaches every name.
    const std::string wipe = "REGEDIT4\r\n[-HKEY_CURRENT_USER\\" + key.path() + "]\r\n";
    ASSERT_TRUE(loadBytesIntoStore("wipe.reg", bytesOf(wipe).data(), wipe.size()));
    ASSERT_TRUE(loadBytesIntoStore("saved.reg", saved.data(), saved.size()));
    ASSERT_EQ(openKey(TestKey::root(), key.path(), &opened), ERROR_SUCCESS);
    std::vector<std::string> after;
    dumpWide(opened.handle, path, &after);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
    EXPECT_TRUE(regFileOfStore() == saved) << "a second save differs";
}

}  // namespace
#endif
