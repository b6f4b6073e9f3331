// Applying a registry file's changes, loading files, and seeding the store from the
// environment when it is made.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "key_handles.h"
#include "key_path.h"
#include "reg_file.h"
#include "reg_file_line.h"
#include "start_directory.h"

namespace duz::stand_in {

namespace {

// The key at the end of the path below the root, made with every missing key on the way as
// RegCreateKeyExA makes them without a class.
Key* makeKey(Key* root, const std::vector<Name>& path) {
    Key* key = root;
    for (const Name& name : path) {
        Key* next = findSubkey(*key, name);
        key = next ? next : addSubkey(*key, name, Name());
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

// The most a registry file may hold: far more than a whole hive exported, while reading on
// from an endless input (a device, a pipe that never ends) would only fill memory.
constexpr size_t MAX_FILE_BYTES = size_t{1} << 30;

// How long a FIFO opened before its writer is given for the writer to come: long enough for
// a writer started with the process, short enough that a FIFO no one will write to fails the
// first registry call rather than holding it for ever.
constexpr int WRITER_WAIT_MS = 2000;

enum class ReadOutcome { whole, failed, tooLarge, nothingWritten };

// Waits until the FIFO has something to read, its writer has come and gone, or the wait is
// over. A read that blocks then waits for a writer that is there, and ends at once without one.
bool awaitWriter(int fd) {
    pollfd ready{fd, POLLIN, 0};
    while (::poll(&ready, 1, WRITER_WAIT_MS) < 0)
        if (errno != EINTR) return false;
    return true;
}

bool readsBlock(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The bytes up to the bound; a regular file is measured first, anything else is read until it
// ends or passes the bound.
ReadOutcome readFrom(int fd, std::vector<BYTE>* bytes) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return ReadOutcome::failed;
    if (S_ISREG(status.st_mode)) {
        if (static_cast<unsigned long long>(status.st_size) > MAX_FILE_BYTES)
            return ReadOutcome::tooLarge;
        bytes->reserve(static_cast<size_t>(status.st_size));
    }
    const bool fifo = S_ISFIFO(status.st_mode);
    if ((fifo && !awaitWriter(fd)) || !readsBlock(fd)) return ReadOutcome::failed;
    BYTE chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ReadOutcome::failed;
        if (got == 0) return fifo && bytes->empty() ? ReadOutcome::nothingWritten : ReadOutcome::whole;
        if (static_cast<size_t>(got) > MAX_FILE_BYTES - bytes->size()) return ReadOutcome::tooLarge;
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
}

// Opened without waiting, as opening a FIFO waits for its writer, who may never come.
ReadOutcome readWhole(const char* path, std::vector<BYTE>* bytes) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ReadOutcome::failed;
    ReadOutcome outcome;
    try {
        outcome = readFrom(fd, bytes);
    } catch (...) {
        ::close(fd);
        throw;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return outcome;
}

void reportUnreadable(std::string_view fileName, int error) {
    reportRegFileLine({fileName, ": cannot be read (", std::strerror(error), "); nothing loaded from it"});
}

void reportProblem(const char* fileName, const RegFileProblem& problem) {
    char line[24];
    std::snprintf(line, sizeof line, ", line %zu: ", problem.line);
    reportRegFileLine({fileName, line, problem.what, "; nothing loaded from it"});
}

// Parses the bytes into changes, or reports why not. The containers throw only when memory
// runs out, which loads nothing either.
bool parseOrReport(const char* fileName, const BYTE* bytes, size_t size,
                   std::vector<RegFileChange>* changes) noexcept {
    try {
        RegFileProblem problem;
        if (parseRegFile(bytes, size, changes, &problem)) return true;
        reportProblem(fileName, problem);
    } catch (...) {
        reportUnreadable(fileName, ENOMEM);
    }
    changes->clear();
    return false;
}

// Applies parsed changes, under the lock when one is given. Memory running out on the way
// leaves what was applied before it, which the line says.
bool applyOrReport(const char* fileName, const std::vector<RegFileChange>& changes,
                   Key* const* roots, SplitLock* lock) noexcept {
    try {
        if (lock) {
            std::unique_lock<SplitLock> held(*lock);
            applyRegFile(changes, roots);
        } else {
            applyRegFile(changes, roots);
        }
        return true;
    } catch (...) {
        reportRegFileLine({fileName, ": cannot be loaded whole (", std::strerror(ENOMEM),
                           "); part of it was loaded"});
        return false;
    }
}

}  // namespace

bool loadRegFile(const char* fileName, const char* path, Key* const* roots, SplitLock* lock) noexcept {
    std::vector<RegFileChange> changes;
    try {
        std::vector<BYTE> bytes;
        switch (readWhole(path, &bytes)) {
        case ReadOutcome::failed:
            reportUnreadable(fileName, errno);
            return false;
        case ReadOutcome::tooLarge:
            reportRegFileLine({fileName, ": holds more than 1 GiB; nothing loaded from it"});
            return false;
        case ReadOutcome::nothingWritten:
            reportRegFileLine({fileName, ": nothing was written to it; nothing loaded from it"});
            return false;
        case ReadOutcome::whole:
            break;
        }
        if (!parseOrReport(fileName, bytes.data(), bytes.size(), &changes)) return false;
    } catch (...) {
        reportUnreadable(fileName, ENOMEM);
        return false;
    }
    return applyOrReport(fileName, changes, roots, lock);
}

void storeRoots(Key** roots) {
    for (int i = 0; i < REG_FILE_ROOT_COUNT; ++i)
        roots[i] = predefinedKey(reinterpret_cast<HKEY>(
            reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT) + static_cast<ULONG_PTR>(i)));
}

namespace {

// The file to save to, found at the path and named in lines as given, and the process that
// made the store; set once, while the store is made, and kept for the exit, which outlives
// every object.
struct SaveTarget {
    std::string fileName, path;
    pid_t owner;
};
SaveTarget* saveTarget = nullptr;

// A process forked from the owner without an exec holds a copy of the store as it was at the
// fork, and runs the same exit handlers; were it to save, a copy that outlives the owner
// would replace the owner's later changes with stale ones.
void saveAtExit() {
    if (::getpid() != saveTarget->owner) return;
    saveRegFile(saveTarget->path.c_str(), saveTarget->fileName.c_str());
}

// One name of DUZ64IZU221_REGISTRY's list, a relative one found from the start directory.
void loadListed(std::string_view name, Key* const* roots) noexcept {
    try {
        const std::string fileName(name);
        const std::string path = fromStartDirectory(fileName);
        loadRegFile(fileName.c_str(), path.c_str(), roots, nullptr);
    } catch (...) {
        reportUnreadable(name, ENOMEM);
    }
}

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

void seedStore(Key* const* roots) noexcept {
    if (const char* files = std::getenv("DUZ64IZU221_REGISTRY")) {
        for (const char* from = files;;) {
            const char* end = std::strchr(from, ':');
            if (!end) end = from + std::strlen(from);
            if (end > from) loadListed(std::string_view(from, static_cast<size_t>(end - from)), roots);
            if (!*end) break;
            from = end + 1;
        }
    }
    const char* save = std::getenv("DUZ64IZU221_REGISTRY_SAVE");
    if (!save || !*save || saveTarget) return;
    try {
        saveTarget = new SaveTarget{save, fromStartDirectory(save), ::getpid()};
    } catch (...) {
        reportRegFileLine({save, ": cannot be written (", std::strerror(ENOMEM), ")"});
        return;
    }
    std::atexit(saveAtExit);
}

}  // namespace duz::stand_in
