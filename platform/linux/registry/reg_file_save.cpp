// Writing the registry in the version 5 export format, laid out as the registry editor lays
// out its exports, so that loading a saved file and saving again gives the same file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "fresh_file.h"
#include "reg_file.h"
#include "reg_file_line.h"
#include "reg_file_writer.h"

namespace duz::stand_in {

namespace {

// The roots go in the order of the registry editor's tree, which is the order of the root
// names that a file may use. HKEY_CLASSES_ROOT and HKEY_CURRENT_CONFIG lie in
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER in HKEY_USERS; each is written under its own name
// only.

// The text is handed on in pieces of about this many UTF-16 units, so the save's memory grows
// with the longest key line or value, not with the registry.
constexpr size_t PIECE_UNITS = 32768;

struct Writer {
    Key* const* roots;
    RegFileSink sink;
    void* context;
    RegFileLeftOut* leftOut;
    std::u16string text;  // not yet handed on
    bool failed = false;  // the sink refused a piece
    bool outOfMemory = false;  // the text could not grow
};

// The shared writer is built without exceptions, so none may pass through it: running out of
// memory ends its writing and is thrown again once it has returned (throwIfOutOfMemory).
bool append(void* context, const char16_t* units, size_t count) {
    auto* w = static_cast<Writer*>(context);
    try {
        w->text.append(units, count);
        return true;
    } catch (const std::bad_alloc&) {
        w->outOfMemory = true;
        return false;
    }
}

regfile::TextOutput outputOf(Writer& w) { return regfile::TextOutput{append, &w}; }

void throwIfOutOfMemory(const Writer& w) {
    if (w.outOfMemory) throw std::bad_alloc();
}

// Hands the text written so far on as UTF-16LE.
void handOn(Writer& w) {
    std::vector<BYTE> bytes;
    bytes.reserve(2 * w.text.size());
    for (char16_t unit : w.text) {
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    w.text.clear();
    if (!w.failed && !w.sink(w.context, bytes.data(), bytes.size())) w.failed = true;
}

bool holdsLineBreak(const Name& name) {
    return !regfile::isWritableName(name.data(), name.size());
}

// Version 5 files hold names and string-typed data as the registry does: in UTF-16.
void putValue(Writer& w, const Name& name, const Value& value) {
    regfile::TextOutput out = outputOf(w);
    regfile::writeValueLine(out, name.data(), name.size(), value.type, value.data.data(),
                            value.data.size());
    throwIfOutOfMemory(w);
}

bool isOtherRoot(const Writer& w, const Key* key) {
    for (int i = 0; i < REG_FILE_ROOT_COUNT; ++i)
        if (w.roots[i] == key) return true;
    return false;
}

// The keys and values of the tree under the key, the key with them.
size_t countTree(const Key& top) {
    size_t count = 0;
    std::vector<const Key*> keys{&top};
    while (!keys.empty()) {
        const Key* key = keys.back();
        keys.pop_back();
        count += 1 + (key->values ? key->values->size() : 0);
        if (key->subkeys)
            for (const auto& entry : *key->subkeys) keys.push_back(entry.second.get());
    }
    return count;
}

void putKeyLines(Writer& w, const Key& key, const std::u16string& path) {
    regfile::TextOutput out = outputOf(w);
    regfile::writeKeyLine(out, path.data(), path.size());
    throwIfOutOfMemory(w);
    if (w.text.size() >= PIECE_UNITS) handOn(w);
    if (key.values) {
        for (const auto& entry : *key.values) {
            if (holdsLineBreak(entry.first)) {
                ++w.leftOut->lineBreak;
                continue;
            }
            putValue(w, entry.first, entry.second);
            if (w.text.size() >= PIECE_UNITS) handOn(w);
        }
    }
}

// The key under the name the path ends in, then each subkey in order with its tree. The walk
// keeps its place in a list of levels, one per key on the way down, and one path that grows
// and shrinks as it goes; a file holds no key deeper than MAX_KEY_DEPTH, so the list grows no
// longer than that.
void putTree(Writer& w, const Key& top, std::u16string path) {
    using Subkeys = NameTree<std::shared_ptr<Key>>;
    struct Level {
        const Key* key;
        Subkeys::const_iterator next;
        size_t pathLength;
    };
    const auto levelOf = [&path](const Key& key) {
        return Level{&key, key.subkeys ? key.subkeys->begin() : Subkeys::const_iterator(),
                     path.size()};
    };
    putKeyLines(w, top, path);
    std::vector<Level> levels{levelOf(top)};
    while (!levels.empty() && !w.failed) {
        Level& at = levels.back();
        if (!at.key->subkeys || at.next == at.key->subkeys->end()) {
            levels.pop_back();
            if (!levels.empty()) path.resize(levels.back().pathLength);
            continue;
        }
        const Key& child = *(at.next++)->second;
        if (isOtherRoot(w, &child)) continue;
        if (holdsLineBreak(child.name)) {
            w.leftOut->lineBreak += countTree(child);
            continue;
        }
        if (child.name.find(u'\0') != Name::npos) {
            w.leftOut->zero += countTree(child);
            continue;
        }
        if (levels.size() > regfile::MAX_KEY_DEPTH) {
            w.leftOut->tooDeep += countTree(child);
            continue;
        }
        path.push_back(u'\\');
        path += child.name;
        putKeyLines(w, child, path);
        levels.push_back(levelOf(child));
    }
}

bool writeBytes(void* context, const BYTE* bytes, size_t size) {
    return static_cast<FreshFile*>(context)->write(bytes, size);
}

void reportLeftOut(const char* fileName, size_t count, const char* why) {
    if (!count) return;
    char number[24];
    std::snprintf(number, sizeof number, "%zu", count);
    reportRegFileLine({fileName, ": ", number, " keys or values left out, ", why});
}

}  // namespace

bool writeRegFile(Key* const* roots, RegFileSink sink, void* context, RegFileLeftOut* leftOut) {
    Writer w{};
    w.roots = roots;
    w.sink = sink;
    w.context = context;
    w.leftOut = leftOut;
    w.text.push_back(u'\uFEFF');
    regfile::TextOutput out = outputOf(w);
    regfile::writeHeader(out);
    throwIfOutOfMemory(w);
    for (const regfile::RootName& saved : regfile::ROOT_NAMES) {
        std::u16string path;
        for (const char* c = saved.name; *c; ++c) path.push_back(static_cast<char16_t>(*c));
        putTree(w, *roots[saved.root], path);
    }
    regfile::writeEnd(out);
    throwIfOutOfMemory(w);
    handOn(w);
    return !w.failed;
}

bool saveRegFile(const char* fileName, const char* shownName) noexcept {
    const char* shown = shownName ? shownName : fileName;
    Key* roots[REG_FILE_ROOT_COUNT];
    storeRoots(roots);
    // The containers and the lock throw only when memory or a system resource runs out; the
    // new file, if made, is removed on the way out.
    try {
        FreshFile file;
        RegFileLeftOut leftOut;
        bool saved = file.create(fileName);
        int error = errno;  // of the call that failed, taken before anything else may set it
        if (saved) {
            // Alone rather than shared: a shared hold goes through the thread's slot, whose
            // thread-local record is already gone when this runs at exit.
            std::unique_lock<SplitLock> lock(storeLock());
            saved = writeRegFile(roots, writeBytes, &file, &leftOut);
            error = errno;
        }
        if (saved && !file.commit()) {
            saved = false;
            error = errno;
        }
        if (!saved) {
            reportRegFileLine({shown, ": cannot be written (", std::strerror(error), ")"});
            return false;
        }
        reportLeftOut(shown, leftOut.lineBreak,
                      "whose name or the name of a key above them holds a line break");
        reportLeftOut(shown, leftOut.zero,
                      "whose key's name or the name of a key above them holds a zero character");
        reportLeftOut(shown, leftOut.tooDeep, "which lie deeper than 512 levels");
        return true;
    } catch (...) {
        reportRegFileLine({shown, ": cannot be written (", std::strerror(ENOMEM), ")"});
        return false;
    }
}

}  // namespace duz::stand_in
