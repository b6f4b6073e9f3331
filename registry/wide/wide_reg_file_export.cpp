// Exporting a tree as a version 5 registry file, as `reg export` writes one: the key, its
// values, then each subkey with its tree, in the registry's order. The walk keeps one open
// handle a level in a list of its own, so no depth of the registry's reaches the stack, and
// opens each key as itself: a registry link below the top is written as the key it is (with
// its SymbolicLinkValue), never followed, so a link back into the tree cannot make it endless.
// A tree the format cannot carry whole is refused, writing nothing: a name holding a line
// break, or keys deeper than a file may hold (MAX_KEY_DEPTH levels, as the reader takes them).
#include "reg_file_reader.h"
#include "reg_file_writer.h"
#include "wide_steps.h"

namespace duz {

namespace {

// The file's bytes, in a block from os::malloc that grows.
struct FileBytes {
    BYTE* data;
    size_t size;
    size_t capacity;
    bool failed;  // no memory was left
};

bool reserve(FileBytes& file, size_t more) {
    if (file.failed) return false;
    if (file.capacity - file.size >= more) return true;
    size_t capacity = file.capacity ? file.capacity : 4096;
    while (capacity - file.size < more) capacity *= 2;
    auto* grown = static_cast<BYTE*>(os::malloc(capacity));
    if (!grown) {
        file.failed = true;
        return false;
    }
    for (size_t i = 0; i < file.size; ++i) grown[i] = file.data[i];
    os::free(file.data);
    file.data = grown;
    file.capacity = capacity;
    return true;
}

bool appendUtf16le(void* context, const char16_t* units, size_t count) {
    FileBytes& file = *static_cast<FileBytes*>(context);
    if (!reserve(file, 2 * count)) return false;
    for (size_t i = 0; i < count; ++i) {
        file.data[file.size++] = static_cast<BYTE>(units[i] & 0xFF);
        file.data[file.size++] = static_cast<BYTE>(units[i] >> 8);
    }
    return true;
}

// One key on the way down: its handle (the top key's is the routine's, closed by the closing
// rule), the index of its next subkey, and the length of the path up to it.
struct Level {
    HKEY key;
    DWORD nextSubkey;
    size_t pathLength;
};

struct Levels {
    Level* items;
    size_t count;
    size_t capacity;
};

bool push(Levels& levels, Level level) {
    if (levels.count == levels.capacity) {
        const size_t capacity = levels.capacity ? 2 * levels.capacity : 16;
        auto* grown = static_cast<Level*>(os::malloc(capacity * sizeof(Level)));
        if (!grown) return false;
        for (size_t i = 0; i < levels.count; ++i) grown[i] = levels.items[i];
        os::free(levels.items);
        levels.items = grown;
        levels.capacity = capacity;
    }
    levels.items[levels.count++] = level;
    return true;
}

const char16_t* units(const WCHAR* text) { return reinterpret_cast<const char16_t*>(text); }

// The key's line and its values; false with the status when it cannot be read or written.
RegStatus putKey(duz::regfile::TextOutput& out, HKEY key, const WideNames& path, WCHAR* name) {
    if (!duz::regfile::writeKeyLine(out, units(path.units), path.length))
        return REG_STATUS_INDETERMINATE;
    for (DWORD index = 0;; ++index) {
        DWORD nameSize = REG_VALUE_NAME_ROOM;
        const LONG listed =
            os::RegEnumValueW(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (listed == ERROR_NO_MORE_ITEMS) return REG_STATUS_OK;
        if (listed != ERROR_SUCCESS) return regMapStatus(listed);
        if (!duz::regfile::isWritableName(units(name), nameSize)) return REG_STATUS_INDETERMINATE;
        BYTE* data = nullptr;
        DWORD byteCount = 0;
        DWORD type = REG_NONE;
        const LONG read = regQueryWholeValue(key, name, &data, &byteCount, &type);
        if (read != ERROR_SUCCESS) return regMapStatus(read);
        const bool written =
            duz::regfile::writeValueLine(out, units(name), nameSize, type, data, byteCount);
        os::free(data);
        if (!written) return REG_STATUS_INDETERMINATE;
    }
}

bool appendPath(WideNames& path, const WCHAR* more, size_t count) {
    const WCHAR zero = 0;
    if (!regAppendWide(&path, more, count) || !regAppendWide(&path, &zero, 1)) return false;
    --path.length;
    return true;
}

// Walks the tree below top, whose path in the file holds topDepth names below its root.
RegStatus walk(duz::regfile::TextOutput& out, HKEY top, WideNames& path, size_t topDepth) {
    auto* name = static_cast<WCHAR*>(os::malloc(REG_VALUE_NAME_ROOM * sizeof(WCHAR)));
    if (!name) return REG_STATUS_INDETERMINATE;
    Levels levels{nullptr, 0, 0};
    RegStatus status = putKey(out, top, path, name);
    if (status == REG_STATUS_OK && !push(levels, Level{top, 0, path.length}))
        status = REG_STATUS_INDETERMINATE;
    while (status == REG_STATUS_OK && levels.count > 0) {
        Level& at = levels.items[levels.count - 1];
        DWORD nameSize = REG_KEY_NAME_ROOM;
        const LONG listed = os::RegEnumKeyExW(at.key, at.nextSubkey++, name, &nameSize, nullptr,
                                              nullptr, nullptr, nullptr);
        if (listed == ERROR_NO_MORE_ITEMS) {
            if (at.key != top) os::RegCloseKey(at.key);
            --levels.count;
            if (levels.count > 0) {
                path.length = levels.items[levels.count - 1].pathLength;
                path.units[path.length] = 0;
            }
            continue;
        }
        if (listed != ERROR_SUCCESS) {
            status = regMapStatus(listed);
            break;
        }
        if (!duz::regfile::isWritableName(units(name), nameSize) ||
            topDepth + levels.count > duz::regfile::MAX_KEY_DEPTH) {
            status = REG_STATUS_INDETERMINATE;
            break;
        }
        HKEY child = nullptr;
        const LONG opened =
            os::RegOpenKeyExW(at.key, name, REG_OPTION_OPEN_LINK, KEY_READ, &child);
        if (opened != ERROR_SUCCESS) {
            status = regMapStatus(opened);
            break;
        }
        const WCHAR backslash = '\\';
        if (!appendPath(path, &backslash, 1) || !appendPath(path, name, nameSize) ||
            !push(levels, Level{child, 0, path.length})) {
            os::RegCloseKey(child);
            status = REG_STATUS_INDETERMINATE;
            break;
        }
        status = putKey(out, child, path, name);
    }
    for (size_t i = 0; i < levels.count; ++i)
        if (levels.items[i].key != top) os::RegCloseKey(levels.items[i].key);
    os::free(levels.items);
    os::free(name);
    return status;
}

}  // namespace

RegStatus regExportRegFileWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* machine,
                               BYTE** file, size_t* size) {
    *file = nullptr;
    *size = 0;
    HKEY root = nullptr;
    HKEY key = nullptr;
    RegStatus status = regResolveAndOpen(rootName, path, KEY_READ, machine, &root, &key);
    if (status != REG_STATUS_OK) return status;
    FileBytes bytes{nullptr, 0, 0, false};
    duz::regfile::TextOutput out{appendUtf16le, &bytes};
    WideNames fullPath{nullptr, 0, 0};
    // The key's name in the file: the root's full name, then the path as given.
    const char* full = regRootNameWide(rootName);
    bool named = true;
    for (const char* c = full; named && *c; ++c) {
        const WCHAR unit = static_cast<WCHAR>(*c);
        named = appendPath(fullPath, &unit, 1);
    }
    const size_t pathLength = regTrimmedLength(path);
    size_t from = 0;
    while (from < pathLength && path[from] == '\\') ++from;
    if (named && from < pathLength) {
        const WCHAR backslash = '\\';
        named = appendPath(fullPath, &backslash, 1) &&
                appendPath(fullPath, path + from, pathLength - from);
    }
    const char16_t mark = 0xFEFF;
    if (!named || !appendUtf16le(&bytes, &mark, 1) || !duz::regfile::writeHeader(out))
        status = REG_STATUS_INDETERMINATE;
    size_t topDepth = 0;
    for (size_t i = 0; i < fullPath.length; ++i) topDepth += fullPath.units[i] == '\\';
    if (status == REG_STATUS_OK) status = walk(out, key, fullPath, topDepth);
    if (status == REG_STATUS_OK && !duz::regfile::writeEnd(out)) status = REG_STATUS_INDETERMINATE;
    regFreeWideNames(&fullPath);
    regClose(key, machine, root);
    if (status != REG_STATUS_OK) {
        os::free(bytes.data);
        return status;
    }
    *file = bytes.data;
    *size = bytes.size;
    return REG_STATUS_OK;
}

}  // namespace duz
