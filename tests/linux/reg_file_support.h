// What the registry file tests share: a tree of keys of the test's own in the stand-in's
// layout, the file encodings, and reads through the stand-in's ANSI routines.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "linux/registry/reg_file.h"

// A tree apart from the store, laid out as the store is, with its roots.
struct PrivateRegistry {
    PrivateRegistry();
    std::shared_ptr<duz::stand_in::Key> top;
    duz::stand_in::Key* roots[duz::stand_in::REG_FILE_ROOT_COUNT] = {};
};

std::vector<BYTE> bytesOf(const std::string& text);
std::vector<BYTE> utf16File(const std::u16string& text);  // with the byte-order mark
std::vector<BYTE> utf8File(const std::string& utf8, bool byteOrderMark);
std::string fromUtf16File(const std::vector<BYTE>& bytes);  // as UTF-8, for messages

struct ReadValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    bool operator==(const ReadValue& other) const {
        return type == other.type && data == other.data;
    }
};
// The value as RegQueryValueExA gives it, or nothing when the key or value is missing.
std::optional<ReadValue> readValue(HKEY root, const std::string& path, const std::string& name);
bool keyExists(HKEY root, const std::string& path);
void setValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
              const std::vector<BYTE>& data);
std::string describe(const std::optional<ReadValue>& value);
