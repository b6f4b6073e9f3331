// What the registry file tests share: a tree of keys of the test's own in the stand-in's
// layout and the file encodings. Registry reads and writes are the registry test helper's
// (raw_registry.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "linux/registry/reg_file.h"

// A tree apart from the store, laid out as the store is, with its roots.
struct PrivateRegistry {
    PrivateRegistry();
    std::shared_ptr<duz::stand_in::Key> top;
    duz::stand_in::Key* roots[duz::stand_in::REG_FILE_ROOT_COUNT] = {};
};

std::vector<BYTE> utf16File(const std::u16string& text);  // with the byte-order mark
std::vector<BYTE> utf8File(const std::string& utf8, bool byteOrderMark);
std::string fromUtf16File(const std::vector<BYTE>& bytes);  // as UTF-8, for messages
