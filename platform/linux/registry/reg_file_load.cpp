// Applying a registry file's changes, loading files, and seeding the store from the
// environment when it is made.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "key_handles.h"
#include "key_path.h"
#include "reg_file.h"
#include "reg_file_line.h"

namespace duz::stand_in {

namespace {

// The key at the end of the path below the root, made with every missing key on the way as
// RegCreateKeyExA makes them without a class.
Key* makeKey(Key* root, const std::vector<std::string>& path) {
    Key* key = root;
    for (const std::string& name : path) {
        Key* next = findSubkey(*key, name);
        key = next ? next : addSubkey(*key, name, "");
    }
    return key;
}

// Empties the key and removes it from its parent as RegDeleteKeyA would, each key after its
// subkeys; keys that predefined handles name, and those that lead to them (which keep a
// subkey so), are only emptied. The tree is listed first, parents before their subkeys, and
// then taken down from the end of the list, so no step goes deeper than the loop. What leaves
// the tree, a key without subkeys by then, goes to the removed list, to be freed after the lock
// is released.
void deleteTree(Key& top, std::vector<std::shared_ptr<Key>>* removed) {
    std::vector<Key*> keys{&top};
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i]->subkeys)
            for (const auto& entry : *keys[i]->subkeys) keys.push_back(entry.second.get());
    removed->reserve(removed->size() + keys.size());
    for (size_t i = keys.size(); i-- > 0;) {
        Key& key = *keys[i];
        key.values.reset();
        ++key.changes;
        if (key.permanent || !key.parent || (key.subkeys && key.subkeys->size())) continue;
        key.deleted = true;
        const auto link = findEntry(*key.parent->subkeys, key.name);
        removed->push_back(std::move(link->second));
        key.parent->subkeys->erase(link);
        ++key.parent->changes;
        keepForHandles(removed->back());
    }
}

void reportProblem(const char* fileName, const RegFileProblem& problem) {
    char line[24];
    std::snprintf(line, sizeof line, "%zu", problem.line);
    reportRegFileLine({fileName, ", line ", line, ": ", problem.what.c_str(),
                       "; nothing loaded from it"});
}

bool readWhole(const char* fileName, std::vector<BYTE>* bytes) {
    const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    BYTE chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (got == 0) break;
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    ::close(fd);
    return true;
}

// Reads, parses and applies one file; a file that cannot be read or parsed is reported and
// changes nothing.
bool loadInto(const char* fileName, Key* const* roots, SplitLock* lock) {
    std::vector<BYTE> bytes;
    if (!readWhole(fileName, &bytes)) {
        reportRegFileLine(
            {fileName, ": cannot be read (", std::strerror(errno), "); nothing loaded from it"});
        return false;
    }
    std::vector<RegFileChange> changes;
    RegFileProblem problem;
    if (!parseRegFile(bytes.data(), bytes.size(), &changes, &problem)) {
        reportProblem(fileName, problem);
        return false;
    }
    if (lock) {
        std::unique_lock<SplitLock> held(*lock);
        applyRegFile(changes, roots);
    } else {
        applyRegFile(changes, roots);
    }
    return true;
}

void storeRoots(Key** roots) {
    for (int i = 0; i < REG_FILE_ROOT_COUNT; ++i)
        roots[i] = predefinedKey(reinterpret_cast<HKEY>(
            reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT) + static_cast<ULONG_PTR>(i)));
}

std::string* savePath = nullptr;  // set once, while the store is made

void saveAtExit() { saveRegFile(savePath->c_str()); }

}  // namespace

void applyRegFile(const std::vector<RegFileChange>& changes, Key* const* roots) {
    std::vector<std::shared_ptr<Key>> removed;
    Key* current = nullptr;
    for (const RegFileChange& change : changes) {
        switch (change.kind) {
        case regfile::Change::createKey:
            current = makeKey(roots[change.root], change.path);
            break;
        case regfile::Change::deleteKey:
            current = nullptr;
            if (Key* doomed = walkPath(roots[change.root], change.path))
                deleteTree(*doomed, &removed);
            break;
        case regfile::Change::setValue: {
            if (!current) break;
            if (!current->values) current->values = std::make_unique<NameTree<Value>>();
            const auto inserted = current->values->insert(std::make_pair(change.name, Value{}));
            if (inserted.second) ++current->changes;
            Value& value = inserted.first->second;
            value.type = change.type;
            value.data = change.data;
            break;
        }
        case regfile::Change::deleteValue:
            if (current && current->values && current->values->erase(change.name))
                ++current->changes;
            break;
        }
    }
}

bool loadRegFileBytes(const char* fileName, const BYTE* bytes, size_t size) {
    std::vector<RegFileChange> changes;
    RegFileProblem problem;
    if (!parseRegFile(bytes, size, &changes, &problem)) {
        reportProblem(fileName, problem);
        return false;
    }
    Key* roots[REG_FILE_ROOT_COUNT];
    storeRoots(roots);
    std::unique_lock<SplitLock> lock(storeLock());
    applyRegFile(changes, roots);
    return true;
}

bool loadRegFile(const char* fileName) {
    Key* roots[REG_FILE_ROOT_COUNT];
    storeRoots(roots);
    return loadInto(fileName, roots, &storeLock());
}

void seedStore(Key* const* roots) {
    if (const char* files = std::getenv("DUZ64IZU221_REGISTRY")) {
        const std::string list = files;
        for (size_t from = 0; from <= list.size();) {
            size_t end = list.find(':', from);
            if (end == std::string::npos) end = list.size();
            if (end > from) loadInto(list.substr(from, end - from).c_str(), roots, nullptr);
            from = end + 1;
        }
    }
    const char* save = std::getenv("DUZ64IZU221_REGISTRY_SAVE");
    if (save && *save && !savePath) {
        savePath = new std::string(save);  // kept for the exit, which outlives every object
        std::atexit(saveAtExit);
    }
}

}  // namespace duz::stand_in
