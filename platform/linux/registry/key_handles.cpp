#include "key_handles.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace duz::stand_in {

namespace {

// A handle holds no share in a key that the tree holds, so that opening and closing on many
// threads do not all count on the same key.
struct Opened {
    Key* key;
    std::shared_ptr<Key> kept;  // the key, once deleted
    DWORD access;
};

// The table is split into one shard per thread slot, and a thread's handles go to its own
// shard, so threads that open and close keys at the same time seldom share a lock or a
// cache line. The number of a handle tells its shard.
constexpr ULONG_PTR HANDLE_STEP = 4;  // handle numbers are multiples of four, as on Windows

struct alignas(CACHE_LINE) Shard {
    std::shared_mutex lock;
    ULONG_PTR issued = 0x1000 / HANDLE_STEP / THREAD_SLOT_COUNT;  // the first number is 0x1000
    std::unordered_map<ULONG_PTR, Opened> handles;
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

}  // namespace

LONG openedKey(HKEY handle, DWORD neededAccess, Key** key) {
    if (Key* root = predefinedKey(handle)) {
        *key = root;
        return ERROR_SUCCESS;
    }
    const auto number = reinterpret_cast<ULONG_PTR>(handle);
    Shard& shard = shardOf(number);
    std::shared_lock<std::shared_mutex> lock(shard.lock);
    const auto found = shard.handles.find(number);
    if (found == shard.handles.end()) return ERROR_INVALID_HANDLE;
    if ((found->second.access & neededAccess) != neededAccess) return ERROR_ACCESS_DENIED;
    // A deleted key is reported before anything else about the call, as Wine does.
    if (found->second.key->deleted) return ERROR_KEY_DELETED;
    *key = found->second.key;
    return ERROR_SUCCESS;
}

HKEY addHandle(Key& key, REGSAM access) {
    const size_t slot = threadSlot();
    Shard& shard = table()[slot];
    std::unique_lock<std::shared_mutex> lock(shard.lock);
    const ULONG_PTR number = (shard.issued * THREAD_SLOT_COUNT + slot) * HANDLE_STEP;
    shard.handles.emplace(number, Opened{&key, nullptr, grantedAccess(access)});
    ++shard.issued;
    return reinterpret_cast<HKEY>(number);
}

void keepForHandles(const std::shared_ptr<Key>& key) {
    for (size_t slot = 0; slot < THREAD_SLOT_COUNT; ++slot) {
        Shard& shard = table()[slot];
        std::unique_lock<std::shared_mutex> lock(shard.lock);
        for (auto& entry : shard.handles)
            if (entry.second.key == key.get()) entry.second.kept = key;
    }
}

LONG removeHandle(HKEY handle) {
    const auto number = reinterpret_cast<ULONG_PTR>(handle);
    Shard& shard = shardOf(number);
    std::shared_ptr<Key> released;  // let go of the key outside the table's lock
    std::unique_lock<std::shared_mutex> lock(shard.lock);
    const auto found = shard.handles.find(number);
    if (found == shard.handles.end()) return ERROR_INVALID_HANDLE;
    released = std::move(found->second.kept);
    shard.handles.erase(found);
    return ERROR_SUCCESS;
}

}  // namespace duz::stand_in
