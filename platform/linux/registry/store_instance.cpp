// The process's one store of keys: laid out as Wine lays out its registry, seeded from the
// registry files the environment names before anything else sees it, and emptied again on a
// reset. It lives apart from the keys themselves (key_store.cpp) because the registry files
// (reg_file.h) work on keys too: the store uses them, and they use the keys.
#include <initializer_list>
#include <mutex>

#include "key_store.h"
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
Key* makePath(Store& store, std::initializer_list<const char16_t*> path) {
    Key* key = store.top.get();
    for (const char16_t* name : path) {
        Key* next = findSubkey(*key, name);
        key = next ? next : addSubkey(*key, name, Name());
    }
    key->permanent = true;
    return key;
}

// The layout Wine gives its registry, so the same paths exist on both targets; laid out again
// over an emptied store, it finds the permanent keys and makes the others anew.
void layOut(Store& store) {
    store.roots[LocalMachine] = makePath(store, {u"Machine"});
    store.roots[ClassesRoot] = makePath(store, {u"Machine", u"Software", u"Classes"});
    store.roots[CurrentConfig] = makePath(
        store, {u"Machine", u"System", u"CurrentControlSet", u"Hardware Profiles", u"Current"});
    store.roots[Users] = makePath(store, {u"User"});
    makePath(store, {u"User", u".Default"})->permanent = false;
    store.roots[CurrentUser] = makePath(store, {u"User", u"S-1-5-21-0-0-0-1000"});
    store.roots[PerformanceData] = makePath(store, {u"PerfData"});
    store.roots[DynData] = makePath(store, {u"DynData"});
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

}  // namespace duz::stand_in
