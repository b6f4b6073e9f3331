/*
 * Finds and adds keys and values in the name-sorted trees of a key, and hands value data out to
 * callers' buffers. Lookup and insertion both order names by compareNames, so a name is found in
 * any letter case. No function here takes the store lock itself. String data leaves through
 * endString, whether copied as stored or converted by ansiData.
 */
#include "key_store.h"

#include <cstring>

#include "linux/codepage/registry_text.h"
#include "name_fold.h"

namespace duz::stand_in {

bool CaselessLess::operator()(const Name& a, const Name& b) const {
    return compareNames(a, b) < 0;
}

Key* findSubkey(const Key& key, std::u16string_view name) {
    if (!key.subkeys) return nullptr;
    const auto found = findEntry(*key.subkeys, name);
    return found == key.subkeys->end() ? nullptr : found->second.get();
}

const Value* findValue(const Key& key, std::u16string_view name) {
    if (!key.values) return nullptr;
    const auto found = findEntry(*key.values, name);
    // Points into the tree's own entry, so it holds only while that entry stays in the tree.
    return found == key.values->end() ? nullptr : &found->second;
}

Key* addSubkey(Key& key, std::u16string_view name, const Name& keyClass) {
    auto child = std::make_shared<Key>();
    child->name = name;
    child->keyClass = keyClass;
    child->parent = &key;
    if (!key.subkeys) key.subkeys = std::make_unique<NameTree<std::shared_ptr<Key>>>();
    // An insert under a name already present changes nothing; the child would then die on return
    // and the returned pointer dangle, hence the need for a new name.
    key.subkeys->insert(std::make_pair(child->name, child));
    ++key.changes;
    return child.get();
}

bool isStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

namespace {

// The zero character that copyData writes behind string data of length bytes in data.
void endString(BYTE* data, size_t length, size_t unit, DWORD capacity) {
    // The first test also keeps length - unit from wrapping below zero. With unit 2, 4 bytes of
    // text need a capacity of 6; at 5 they stay unterminated.
    if (length < unit || length + unit > capacity) return;
    bool ended = true;
    for (size_t i = length - unit; i < length; ++i) ended = ended && data[i] == 0;
    if (!ended) std::memset(data + length, 0, unit);
}

}  // namespace

void copyData(DWORD type, const std::vector<BYTE>& bytes, size_t unit, BYTE* data,
              DWORD capacity) {
    const size_t length = bytes.size();
    // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
    if (length) std::memcpy(data, bytes.data(), length);
    if (isStringType(type)) endString(data, length, unit, capacity);
}

DWORD ansiData(const Value& value, BYTE* data, DWORD capacity) {
    if (!isStringType(value.type)) {
        const auto length = static_cast<DWORD>(value.data.size());
        if (data && length <= capacity) copyData(value.type, value.data, 1, data, capacity);
        return length;
    }
    // Converted straight into the caller's buffer.
    const size_t length =
        duz::codepage::registryToAnsi(value.data.data(), value.data.size() / sizeof(char16_t),
                                      reinterpret_cast<char*>(data), data ? capacity : 0);
    if (data && length <= capacity) endString(data, length, 1, capacity);
    return static_cast<DWORD>(length);
}

}  // namespace duz::stand_in
