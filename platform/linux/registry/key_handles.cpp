#include "key_handles.h"

#include <array>
#include <mutex>
#include <unordered_map>

namespace duz::stand_in {

namespace {

// Where a listing through the handle last was in one of the key's trees: the entry given
// for an index, while the key's count of changes is still the one seen then.
template <class Tree>
struct Place {
    typename Tree::iterator at;
    DWORD index = 0;
    uint64_t changes = 0;
    bool known = false;
};

// A handle holds no share in a key that the tree holds, so that opening and closing on many
// threads do not all count on the same key.
// Its places are used under its shard's lock, so by one thread at a time.
struct Opened {
    Opened(Key* named, DWORD granted) : key(named), access(granted) {}
    Key* key;
    std::shared_ptr<Key> kept;  // the key, once deleted
    DWORD access;
    Place<NameTree<std::shared_ptr<Key>>> subkeyPlace;
    Place<NameTree<Value>> valuePlace;
};

// The table is split into one shard per thread slot, and a thread's handles go to its own
// shard, so threads that open and close keys at the same time seldom share a lock or a
// cache line. The number of a handle tells its shard. Each use of a handle holds its shard's
// lock for a few steps only, so a plain mutex serves: it costs less than a reader-writer lock
// to take, and readers of a reader-writer lock write its cache line all the same.
constexpr ULONG_PTR HANDLE_STEP = 4;  // handle numbers are multiples of four, as on Windows
// The entries of closed handles that a shard keeps for its next handles, so that a thread
// opening and closing keys in turn takes nothing from the heap for them.
constexpr size_t SPARE_ENTRIES = 8;

struct alignas(CACHE_LINE) Shard {
    using Handles = std::unordered_map<ULONG_PTR, Opened>;
    std::mutex lock;
    ULONG_PTR issued = 0x1000 / HANDLE_STEP / THREAD_SLOT_COUNT;  // the first number is 0x1000
    Handles handles;
    std::array<Handles::node_type, SPARE_ENTRIES> spare;
    size_t spareCount = 0;
};

Shard* table() {
    static Shard* shards = new Shard[THREAD_SLOT_COUNT];  // never destroyed: calls may come
    return shards;                                      // during process exit
}

Shard& shardOf(ULONG_PTR number) { return table()[number / HANDLE_STEP % THREAD_SLOT_COUNT]; }

// Generic rights and MAXIMUM_ALLOWED stand for the key rights they map to.
DWORD grantedAccess(REGSAM requested) {
    DWORD granted = requested & KEY_ALL_ACCESS;
    if (requested & (MAXIMUM_ALLOWED | GENERIC_ALL)) granted |= KEY_ALL_ACCESS;
    if (requested & GENERIC_READ) granted |= KEY_READ;
    if (requested & GENERIC_WRITE) granted |= KEY_WRITE;
    if (requested & GENERIC_EXECUTE) granted |= KEY_EXECUTE;
    return granted;
}

// The handle's entry, checked as openedKey describes. Needs the shard's lock.
LONG findOpened(Shard& shard, ULONG_PTR number, DWORD neededAccess, Opened** opened) {
    const auto found = shard.handles.find(number);
    if (found == shard.handles.end()) return ERROR_INVALID_HANDLE;
    if ((found->second.access & neededAccess) != neededAccess) return ERROR_ACCESS_DENIED;
    // A deleted key is reported before anything else about the call, as Wine does.
    if (found->second.key->deleted) return ERROR_KEY_DELETED;
    *opened = &found->second;
    return ERROR_SUCCESS;
}

// The entry at the index, which must be below the tree's size: one step on from the place
// when the index follows it, else a search from the top, which becomes the new place.
template <class Tree>
typename Tree::iterator entryAt(Tree& tree, Place<Tree>& place, DWORD index, uint64_t changes) {
    if (place.known && place.changes == changes) {
        if (index == place.index) return place.at;
        if (index == place.index + 1) {
            ++place.at;
            ++place.index;
            return place.at;
        }
    }
    place.at = tree.find_by_order(index);
    place.index = index;
    place.changes = changes;
    place.known = true;
    return place.at;
}

// An open handle's entry, with its shard's lock held for as long as the entry is used.
struct HeldEntry {
    std::unique_lock<std::mutex> lock;
    Opened* opened = nullptr;
};

LONG holdOpened(HKEY handle, DWORD neededAccess, HeldEntry* held) {
    const auto number = reinterpret_cast<ULONG_PTR>(handle);
    Shard& shard = shardOf(number);
    held->lock = std::unique_lock<std::mutex>(shard.lock);
    return findOpened(shard, number, neededAccess, &held->opened);
}

// The entry at the index of the tree that pickTree picks from the handle's key, through the
// place that pickPlace picks from the handle's entry.
template <class Tree, class PickTree, class PickPlace>
LONG entryOf(HKEY handle, DWORD neededAccess, DWORD index, PickTree pickTree,
             PickPlace pickPlace, typename Tree::iterator* entry) {
    if (Key* root = predefinedKey(handle)) {
        Tree* entries = pickTree(*root);
        if (!entries || index >= entries->size()) return ERROR_NO_MORE_ITEMS;
        *entry = entries->find_by_order(index);
        return ERROR_SUCCESS;
    }
    HeldEntry held;
    if (const LONG status = holdOpened(handle, neededAccess, &held)) return status;
    Opened* opened = held.opened;
    Tree* entries = pickTree(*opened->key);
    if (!entries || index >= entries->size()) return ERROR_NO_MORE_ITEMS;
    *entry = entryAt(*entries, pickPlace(*opened), index, opened->key->changes);
    return ERROR_SUCCESS;
}

}  // namespace

LONG openedKey(HKEY handle, DWORD neededAccess, Key** key) {
    if (Key* root = predefinedKey(handle)) {
        *key = root;
        return ERROR_SUCCESS;
    }
    HeldEntry held;
    if (const LONG status = holdOpened(handle, neededAccess, &held)) return status;
    *key = held.opened->key;
    return ERROR_SUCCESS;
}

LONG subkeyAt(HKEY handle, DWORD index, const Key** subkey) {
    using Tree = NameTree<std::shared_ptr<Key>>;
    Tree::iterator entry;
    const LONG status = entryOf<Tree>(
        handle, KEY_ENUMERATE_SUB_KEYS, index, [](Key& key) { return key.subkeys.get(); },
        [](Opened& opened) -> Place<Tree>& { return opened.subkeyPlace; }, &entry);
    if (status == ERROR_SUCCESS) *subkey = entry->second.get();
    return status;
}

LONG valueAt(HKEY handle, DWORD index, const Name** name, const Value** value) {
    using Tree = NameTree<Value>;
    Tree::iterator entry;
    const LONG status = entryOf<Tree>(
        handle, KEY_QUERY_VALUE, index, [](Key& key) { return key.values.get(); },
        [](Opened& opened) -> Place<Tree>& { return opened.valuePlace; }, &entry);
    if (status == ERROR_SUCCESS) {
        *name = &entry->first;
        *value = &entry->second;
    }
    return status;
}

HKEY addHandle(Key& key, REGSAM access) {
    const size_t slot = threadSlot();
    Shard& shard = table()[slot];
    std::lock_guard<std::mutex> lock(shard.lock);
    const ULONG_PTR number = (shard.issued * THREAD_SLOT_COUNT + slot) * HANDLE_STEP;
    if (shard.spareCount == 0) {
        shard.handles.try_emplace(number, &key, grantedAccess(access));
    } else {
        Shard::Handles::node_type entry = std::move(shard.spare[--shard.spareCount]);
        entry.key() = number;
        entry.mapped() = Opened(&key, grantedAccess(access));
        shard.handles.insert(std::move(entry));
    }
    ++shard.issued;
    return reinterpret_cast<HKEY>(number);
}

void keepForHandles(const std::shared_ptr<Key>& key) {
    for (size_t slot = 0; slot < THREAD_SLOT_COUNT; ++slot) {
        Shard& shard = table()[slot];
        std::lock_guard<std::mutex> lock(shard.lock);
        for (auto& entry : shard.handles)
            if (entry.second.key == key.get()) entry.second.kept = key;
    }
}

LONG removeHandle(HKEY handle) {
    const auto number = reinterpret_cast<ULONG_PTR>(handle);
    Shard& shard = shardOf(number);
    // The key and an entry not kept are let go of outside the table's lock.
    std::shared_ptr<Key> released;
    Shard::Handles::node_type entry;
    std::lock_guard<std::mutex> lock(shard.lock);
    const auto found = shard.handles.find(number);
    if (found == shard.handles.end()) return ERROR_INVALID_HANDLE;
    released = std::move(found->second.kept);
    entry = shard.handles.extract(found);
    if (shard.spareCount < SPARE_ENTRIES) shard.spare[shard.spareCount++] = std::move(entry);
    return ERROR_SUCCESS;
}

}  // namespace duz::stand_in
