// The in-memory registry that stands in for the Windows one on Linux: one tree of keys per
// process. Every key keeps its subkeys and values in order-statistics trees sorted as Wine
// sorts names (name_fold.h), so lookup, insertion, deletion and enumeration by index all
// take logarithmic time. One reader-writer lock (split_lock.h) guards the whole tree: reads
// share it, so they run in parallel; changes take it alone, so no reader sees a change half
// done.
#pragma once

#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <memory>
#include <string>
#include <vector>

#include "name_fold.h"
#include "node_pool.h"
#include "linux/locking/split_lock.h"
#include "target.h"

namespace duz::stand_in {

// Orders names as compareNames does: in UTF-16 with letters folded to small letters, a shorter
// name before every longer one that it begins; the order in which Wine enumerates.
struct CaselessLess {
    bool operator()(const Name& a, const Name& b) const;
};

template <class Mapped>
using NameTree = __gnu_pbds::tree<Name, Mapped, CaselessLess, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update,
                                  PooledAllocator<char>>;

// The entry of that name, or the tree's end: one three-way comparison a level, stopping at the
// match, where the tree's own find goes down to a leaf and then compares once more.
template <class Tree>
auto findEntry(Tree& tree, std::u16string_view name) -> decltype(*tree.node_begin()) {
    for (auto node = tree.node_begin(); node != tree.node_end();) {
        const auto entry = *node;
        const int order = compareNames(name, entry->first);
        if (order == 0) return entry;
        node = order < 0 ? node.get_l_child() : node.get_r_child();
    }
    return tree.end();
}

// The data as the wide functions give and take it: string data in UTF-16.
struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key {
    Name name;      // as created; the parent's subkey tree holds it too
    Name keyClass;  // the class text given when the key was created
    Key* parent = nullptr;
    bool deleted = false;    // removed from the tree while a handle still names it
    bool permanent = false;  // named by a predefined handle, so never deleted
    // Counts the subkeys and values added and removed, so that a handle's place in a listing
    // (key_handles.h) is known to be stale once the key changed.
    uint64_t changes = 0;
    // Made on first use, so a key without subkeys or values costs no tree.
    std::unique_ptr<NameTree<std::shared_ptr<Key>>> subkeys;
    std::unique_ptr<NameTree<Value>> values;
};

// Whether data of the type is text, which the registry holds in UTF-16 and whose terminator
// it looks after.
bool isStringType(DWORD type);
// Hands data out to a caller's buffer that has room for it. Behind string data that does not
// end in a zero character (of unit bytes: 2 for the wide functions, 1 for the ANSI ones) the
// registry writes one when the buffer has room for it too, without counting it in the size it
// reports.
void copyData(DWORD type, const std::vector<BYTE>& bytes, size_t unit, BYTE* data,
              DWORD capacity);
// The size of the value's data as the ANSI functions hand it out, string data converted to
// the ANSI code page (an odd last byte of it is no unit and is dropped), and the data itself
// in data, as copyData writes it, when data is not null and it fits in capacity.
DWORD ansiData(const Value& value, BYTE* data, DWORD capacity);

// The lock over every key's contents, names, links and deleted flag. A key that is not
// deleted lives as long as the tree holds it, so while the lock is held too.
SplitLock& storeLock();

// Empties the registry back to the keys of a new store, under the lock: what was below the
// roots is gone, as though deleted, also for handles still open on it.
void resetStore();

// The key that a predefined handle names, or null for a handle that is not predefined. It
// is never deleted.
Key* predefinedKey(HKEY handle);

// The subkey of that name, or null. Needs the store lock, shared at least.
Key* findSubkey(const Key& key, std::u16string_view name);
// The value of that name, or null. Needs the store lock, shared at least.
const Value* findValue(const Key& key, std::u16string_view name);
// Adds a new subkey; needs the store lock alone and a name the key does not hold yet.
Key* addSubkey(Key& key, std::u16string_view name, const Name& keyClass);

}  // namespace duz::stand_in
