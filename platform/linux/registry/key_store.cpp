#include "key_store.h"

#include <initializer_list>

namespace duz_registry {

namespace {

unsigned char folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// The folded name, in a buffer of the calling thread's that keeps its room, so that a lookup
// allocates nothing. Valid until the thread's next call.
const std::string& folding(const std::string& name) {
    thread_local std::string folded;
    foldedName(name, &folded);
    return folded;
}

// The predefined handles, in the order of their numbers from 0x80000000 on, and the keys
// they name.
enum PredefinedRoot { ClassesRoot, CurrentUser, LocalMachine, Users, PerformanceData,
                      CurrentConfig, DynData, PredefinedCount };

struct Store {
    StoreLock lock;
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

// The layout Wine gives its registry, so the same paths exist on both targets.
Store* makeStore() {
    auto* store = new Store;
    store->roots[LocalMachine] = makePath(*store, {"Machine"});
    store->roots[ClassesRoot] = makePath(*store, {"Machine", "Software", "Classes"});
    store->roots[CurrentConfig] = makePath(
        *store, {"Machine", "System", "CurrentControlSet", "Hardware Profiles", "Current"});
    store->roots[Users] = makePath(*store, {"User"});
    makePath(*store, {"User", ".Default"})->permanent = false;
    store->roots[CurrentUser] = makePath(*store, {"User", "S-1-5-21-0-0-0-1000"});
    store->roots[PerformanceData] = makePath(*store, {"PerfData"});
    store->roots[DynData] = makePath(*store, {"DynData"});
    return store;
}

Store& store() {
    static Store* s = makeStore();  // never destroyed: calls may come during process exit
    return *s;
}

}  // namespace

void foldedName(const std::string& name, std::string* out) {
    out->assign(name);
    for (char& c : *out) c = static_cast<char>(folded(c));
}

StoreLock& storeLock() { return store().lock; }

Key* predefinedKey(HKEY handle) {
    const auto number = reinterpret_cast<ULONG_PTR>(handle);
    const auto first = reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT);
    if (number < first || number - first >= PredefinedCount) return nullptr;
    return store().roots[number - first];
}

Key* findSubkey(const Key& key, const std::string& name) {
    if (!key.subkeys) return nullptr;
    const auto found = key.subkeys->find(folding(name));
    return found == key.subkeys->end() ? nullptr : found->second.get();
}

const Value* findValue(const Key& key, const std::string& name) {
    if (!key.values) return nullptr;
    const auto found = key.values->find(folding(name));
    return found == key.values->end() ? nullptr : &found->second;
}

Key* addSubkey(Key& key, const std::string& name, const std::string& keyClass) {
    auto child = std::make_shared<Key>();
    child->name = name;
    child->keyClass = keyClass;
    child->parent = &key;
    if (!key.subkeys) key.subkeys = std::make_unique<NameTree<std::shared_ptr<Key>>>();
    std::string folded;
    foldedName(name, &folded);
    key.subkeys->insert(std::make_pair(std::move(folded), child));
    ++key.changes;
    return child.get();
}

Value& valueToWrite(Key& key, const std::string& name) {
    if (!key.values) key.values = std::make_unique<NameTree<Value>>();
    std::string folded;
    foldedName(name, &folded);
    const auto inserted = key.values->insert(std::make_pair(std::move(folded), Value{}));
    if (inserted.second) {
        inserted.first->second.name = name;
        ++key.changes;
    }
    return inserted.first->second;
}

bool removeValue(Key& key, const std::string& name, Value* removed) {
    if (!key.values) return false;
    const auto found = key.values->find(folding(name));
    if (found == key.values->end()) return false;
    removed->data.swap(found->second.data);
    key.values->erase(found);
    ++key.changes;
    return true;
}

std::shared_ptr<Key> unlinkSubkey(Key& child) {
    Key& parent = *child.parent;
    const auto link = parent.subkeys->find(folding(child.name));
    std::shared_ptr<Key> share = std::move(link->second);
    parent.subkeys->erase(link);
    ++parent.changes;
    return share;
}

bool isStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

void terminateString(const Value& value, BYTE* data, DWORD capacity) {
    const size_t length = value.data.size();
    if (isStringType(value.type) && length > 0 && value.data[length - 1] != 0 && length < capacity)
        data[length] = 0;
}

}  // namespace duz_registry
