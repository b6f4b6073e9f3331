#include "key_store.h"

#include <initializer_list>
#include <mutex>

#include "name_fold.h"
#include "reg_file.h"

namespace duz::stand_in {

namespace {

// The predefined handles, in the order of their numbers from 0x80000000 on, and the keys
// they name.
enum PredefinedRoot { ClassesRoot, CurrentUser, LocalMachine, Users, PerformanceData,
                      CurrentConfig, DynData, PredefinedCount };

struct Store {
    SplitLock lock;
    std::shared_ptr<Key> top = std::make_shared<Key>();  // above every root, never named
    Key* roots[PredefinedCount] = {};
};

// The key at that path below the top, made with every key on the way when missing.
Key* makePath(Store& store, std::initializer_list<const char*> path) {
    Key* key = store.top.get();
    for (const char* name : path) {
        Key* next = findSubkey(*key, name);
        key = next ? next : addSubkey(*key, name, "");
    }
    key->permanent = true;
    return key;
}

// The layout Wine gives its registry, so the same paths exist on both targets; laid out again
// over an emptied store, it finds the permanent keys and makes the others anew.
void layOut(Store& store) {
    store.roots[LocalMachine] = makePath(store, {"Machine"});
    store.roots[ClassesRoot] = makePath(store, {"Machine", "Software", "Classes"});
    store.roots[CurrentConfig] = makePath(
        store, {"Machine", "System", "CurrentControlSet", "Hardware Profiles", "Current"});
    store.roots[Users] = makePath(store, {"User"});
    makePath(store, {"User", ".Default"})->permanent = false;
    store.roots[CurrentUser] = makePath(store, {"User", "S-1-5-21-0-0-0-1000"});
    store.roots[PerformanceData] = makePath(store, {"PerfData"});
    store.roots[DynData] = makePath(store, {"DynData"});
}

Store* makeStore() {
    auto* store = new Store;
    layOut(*store);
    return store;
}

// Loads the files that the environment names before anything else sees the store.
Store* seeded(Store* store) {
    seedStore(store->roots);
    return store;
}

Store& store() {
    static Store* s = seeded(makeStore());  // never destroyed: calls may come during process exit
    return *s;
}

}  // namespace

bool CaselessLess::operator()(const std::string& a, const std::string& b) const {
    return compareNames(a, b) < 0;
}

SplitLock& storeLock() { return store().lock; }

void resetStore() {
    Store& s = store();
    // Each root deleted as a registry file deletes it: emptied, with everything below.
    std::vector<RegFileChange> wipe(PredefinedCount);
    for (int root = 0; root < PredefinedCount; ++root) {
        wipe[root].kind = regfile::Change::deleteKey;
        wipe[root].root = root;
    }
    std::unique_lock<SplitLock> held(s.lock);
    applyRegFile(wipe, s.roots);
    layOut(s);
}

Key* predefinedKey(HKEY handle) {
    const auto number = reinterpret_cast<ULONG_PTR>(handle);
    const auto first = reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT);
    if (number < first || number - first >= PredefinedCount) return nullptr;
    return store().roots[number - first];
}

Key* findSubkey(const Key& key, const std::string& name) {
    if (!key.subkeys) return nullptr;
    const auto found = findEntry(*key.subkeys, name);
    return found == key.subkeys->end() ? nullptr : found->second.get();
}

const Value* findValue(const Key& key, const std::string& name) {
    if (!key.values) return nullptr;
    const auto found = findEntry(*key.values, name);
    return found == key.values->end() ? nullptr : &found->second;
}

Key* addSubkey(Key& key, const std::string& name, const std::string& keyClass) {
    auto child = std::make_shared<Key>();
    child->name = storedName(name);
    child->keyClass = keyClass;
    child->parent = &key;
    if (!key.subkeys) key.subkeys = std::make_unique<NameTree<std::shared_ptr<Key>>>();
    key.subkeys->insert(std::make_pair(child->name, child));
    ++key.changes;
    return child.get();
}

bool isStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

void terminateString(const Value& value, BYTE* data, DWORD capacity) {
    const size_t length = value.data.size();
    if (isStringType(value.type) && length > 0 && value.data[length - 1] != 0 && length < capacity)
        data[length] = 0;
}

}  // namespace duz::stand_in
