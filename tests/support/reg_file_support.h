// What the registry file tests share: a tree of keys of the test's own in the stand-in's
// layout, the stand-in's loading and writing of files for the store and for such a tree, and
// the file encodings. Registry reads and writes are the registry test helper's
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

// Loads a file into the store, under the store's lock, as a file that DUZ64IZU221_REGISTRY
// names is loaded; the lines name it as given. The bytes go through an unnamed file in memory
// and are named in the lines as fileName.
bool loadIntoStore(const char* path);
bool loadBytesIntoStore(const char* fileName, const BYTE* bytes, size_t size);
// The whole file of the tree under the roots, as a save writes it.
std::vector<BYTE> regFileOf(duz::stand_in::Key* const* roots);
// The same of the store, under its lock.
std::vector<BYTE> regFileOfStore();

std::vector<BYTE> utf16File(const std::u16string& text);  // with the byte-order mark
std::vector<BYTE> utf8File(const std::string& utf8, bool byteOrderMark);
std::string fromUtf16File(const std::vector<BYTE>& bytes);  // as UTF-8, for messages
