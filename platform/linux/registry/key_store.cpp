#include "key_store.h"

#include <cstring>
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

bool CaselessLess::operator()(const Name& a, const Name& b) const {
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

Key* findSubkey(const Key& key, std::u16string_view name) {
    if (!key.subkeys) return nullptr;
    const auto found = findEntry(*key.subkeys, name);
    return found == key.subkeys->end() ? nullptr : found->second.get();
}

const Value* findValue(const Key& key, const Name& name) {
    if (!key.values) return nullptr;
    const auto found = findEntry(*key.values, name);
    return found == key.values->end() ? nullptr : &found->second;
}

Key* addSubkey(Key& key, std::u16string_view name, const Name& keyClass) {
    auto child = std::make_shared<Key>();
    child->name = name;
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

void copyData(DWORD type, const std::vector<BYTE>& bytes, size_t unit, BYTE* data,
              DWORD capacity) {
    const size_t length = bytes.size();
    if (length) std::memcpy(data, bytes.data(), length);
    if (!isStringType(type) || length < unit || length + unit > capacity) return;
    bool ended = true;
    for (size_t i = length - unit; i < length; ++i) ended = ended && bytes[i] == 0;
    if (!ended) std::memset(data + length, 0, unit);
}

}  // namespace duz::stand_in
