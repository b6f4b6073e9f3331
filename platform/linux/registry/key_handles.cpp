#include "key_handles.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace duz_registry {

namespace {

struct Opened {
    std::shared_ptr<Key> key;
    DWORD access;
};

// The table is split by handle number, so threads that open and close keys at the same time
// seldom wait for one another.
constexpr size_t shardCount = 16;
constexpr ULONG_PTR handleStep = 4;  // handle numbers are multiples of four, as on Windows

struct Shard {
    std::shared_mutex lock;
    std::unordered_map<ULONG_PTR, Opened> handles;
};

struct Table {
    std::atomic<ULONG_PTR> last{0x1000};
    Shard shards[shardCount];
};

Table& table() {
    static Table* t = new Table;  // never destroyed: calls may come during process exit
    return *t;
}

Shard& shardOf(ULONG_PTR number) { return table().shards[(number / handleStep) % shardCount]; }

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

LONG openedKey(HKEY handle, DWORD neededAccess, std::shared_ptr<Key>* key) {
    if (std::shared_ptr<Key> root = predefinedKey(handle)) {
        *key = std::move(root);
        return ERROR_SUCCESS;
    }
    const auto number = reinterpret_cast<ULONG_PTR>(handle);
    {
        Shard& shard = shardOf(number);
        std::shared_lock<std::shared_mutex> lock(shard.lock);
        const auto found = shard.handles.find(number);
        if (found == shard.handles.end()) return ERROR_INVALID_HANDLE;
        if ((found->second.access & neededAccess) != neededAccess) return ERROR_ACCESS_DENIED;
        *key = found->second.key;
    }
    // A deleted key is reported before anything else about the call, as Wine does.
    std::shared_lock<std::shared_mutex> lock(storeLock());
    return (*key)->deleted ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

HKEY addHandle(std::shared_ptr<Key> key, REGSAM access) {
    const ULONG_PTR number = table().last.fetch_add(handleStep) + handleStep;
    Shard& shard = shardOf(number);
    std::unique_lock<std::shared_mutex> lock(shard.lock);
    shard.handles.emplace(number, Opened{std::move(key), grantedAccess(access)});
    return reinterpret_cast<HKEY>(number);
}

LONG removeHandle(HKEY handle) {
    const auto number = reinterpret_cast<ULONG_PTR>(handle);
    Shard& shard = shardOf(number);
    std::shared_ptr<Key> released;  // let go of the key outside the table's lock
    std::unique_lock<std::shared_mutex> lock(shard.lock);
    const auto found = shard.handles.find(number);
    if (found == shard.handles.end()) return ERROR_INVALID_HANDLE;
    released = std::move(found->second.key);
    shard.handles.erase(found);
    return ERROR_SUCCESS;
}

}  // namespace duz_registry
