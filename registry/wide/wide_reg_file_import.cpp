// Loading a registry export file into the local registry through the wide functions, as the
// registry editor's silent import (regedit /s) does: the whole file is read once to check it,
// and only a file without a problem is read again to make its changes.
#include "reg_file_reader.h"
#include "wide_steps.h"

namespace duz {

namespace {

// REGEDIT4 text is in the ANSI code page, which the registry editor reads it in.
size_t decodeAnsi(const BYTE* bytes, size_t size, char16_t* text) {
    const int units = os::MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCCH>(bytes),
                                              static_cast<int>(size),
                                              reinterpret_cast<LPWSTR>(text),
                                              static_cast<int>(size));
    return units > 0 ? static_cast<size_t>(units) : 0;
}

bool acceptAll(void*, const duz::regfile::Change&) { return true; }

struct Import {
    HKEY key;          // the key that the last key line opened, or null
    HKEY root;         // its root: the key itself when the line named the root
    WideNames buffer;  // a zero-terminated path or converted text
    RegStatus status;
    size_t line;
};

HKEY rootKey(int root) {
    return reinterpret_cast<HKEY>(reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT) +
                                  static_cast<ULONG_PTR>(root));
}

void closeKey(Import& in) {
    if (in.key && in.key != in.root) os::RegCloseKey(in.key);
    in.key = nullptr;
}

// The units, zero-terminated, in the import's buffer.
const WCHAR* terminated(Import& in, const char16_t* units, size_t count) {
    const WCHAR zero = 0;
    in.buffer.length = 0;
    if (!regAppendWide(&in.buffer, reinterpret_cast<const WCHAR*>(units), count) ||
        !regAppendWide(&in.buffer, &zero, 1))
        return nullptr;
    return in.buffer.units;
}

bool fail(Import& in, RegStatus status, size_t line) {
    in.status = status;
    in.line = line;
    return false;
}

// REGEDIT4's hex data of a string type, in the ANSI code page, as UTF-16LE in the buffer.
bool widenAnsiData(Import& in, const BYTE* data, size_t size, const BYTE** wide, size_t* wideSize) {
    in.buffer.length = 0;
    if (size == 0) {
        *wide = data;
        *wideSize = 0;
        return true;
    }
    const auto* text = reinterpret_cast<LPCCH>(data);
    const int units = os::MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(size), nullptr, 0);
    if (units <= 0) return false;
    const WCHAR none = 0;
    for (int i = 0; i < units; ++i)
        if (!regAppendWide(&in.buffer, &none, 1)) return false;
    if (os::MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(size), in.buffer.units, units) !=
        units)
        return false;
    *wide = reinterpret_cast<const BYTE*>(in.buffer.units);
    *wideSize = static_cast<size_t>(units) * sizeof(WCHAR);
    return true;
}

bool apply(void* context, const duz::regfile::Change& change) {
    using duz::regfile::Change;
    Import& in = *static_cast<Import*>(context);
    switch (change.kind) {
    case Change::createKey: {
        closeKey(in);
        in.root = rootKey(change.root);
        if (change.pathLength == 0) {
            in.key = in.root;
            return true;
        }
        const WCHAR* path = terminated(in, change.path, change.pathLength);
        if (!path) return fail(in, REG_STATUS_INDETERMINATE, change.line);
        HKEY key = nullptr;
        const LONG created = os::RegCreateKeyExW(in.root, path, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                                 nullptr, &key, nullptr);
        if (created != ERROR_SUCCESS) return fail(in, regMapCreationStatus(created), change.line);
        in.key = key;
        return true;
    }
    case Change::deleteKey: {
        closeKey(in);
        // A root is never emptied, as the registry editor refuses to delete one and goes on.
        if (change.pathLength == 0) return true;
        const WCHAR* path = terminated(in, change.path, change.pathLength);
        if (!path) return fail(in, REG_STATUS_INDETERMINATE, change.line);
        const RegStatus deleted = regDeleteTreeBelow(rootKey(change.root), path);
        if (deleted != REG_STATUS_OK && deleted != REG_STATUS_KEY_NOT_FOUND)
            return fail(in, deleted, change.line);
        return true;
    }
    case Change::setValue: {
        const BYTE* data = change.data;
        size_t size = change.size;
        const bool ansiText = !change.wideText && (change.type == REG_SZ ||
                                                   change.type == REG_EXPAND_SZ ||
                                                   change.type == REG_MULTI_SZ);
        if (ansiText && !widenAnsiData(in, change.data, change.size, &data, &size))
            return fail(in, REG_STATUS_INDETERMINATE, change.line);
        const LONG set = regWriteValue(in.key, reinterpret_cast<const WCHAR*>(change.name),
                                       change.type, data, static_cast<DWORD>(size));
        if (set != ERROR_SUCCESS) return fail(in, regMapStatus(set), change.line);
        return true;
    }
    case Change::deleteValue: {
        const LONG deleted = os::RegDeleteValueW(in.key, reinterpret_cast<const WCHAR*>(change.name));
        if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND)
            return fail(in, regMapStatus(deleted), change.line);
        return true;
    }
    }
    return true;
}

}  // namespace

RegStatus regImportRegFileWide(const BYTE* bytes, size_t size, size_t* line, const char** problem) {
    *line = 0;
    *problem = "";
    // The text takes at most one unit a byte; one more keeps the block from being empty.
    auto* text = static_cast<char16_t*>(os::malloc((size + 1) * sizeof(char16_t)));
    if (!text) return REG_STATUS_INDETERMINATE;
    duz::regfile::Problem bad;
    size_t length = 0;
    Import in{nullptr, nullptr, {}, REG_STATUS_OK, 0};
    if (!duz::regfile::decodeText(bytes, size, decodeAnsi, text, &length, &bad) ||
        duz::regfile::readText(text, length, acceptAll, nullptr, &bad) !=
            duz::regfile::Outcome::read) {
        os::free(text);
        *line = bad.line;
        *problem = bad.what;
        return REG_STATUS_INVALID_DATA;
    }
    // The check left the text written over; it is decoded again, as it was, to be applied.
    const size_t checked = length;
    if (!duz::regfile::decodeText(bytes, size, decodeAnsi, text, &length, &bad) ||
        length != checked)
        in.status = REG_STATUS_INDETERMINATE;
    else if (duz::regfile::readText(text, length, apply, &in, &bad) == duz::regfile::Outcome::badText)
        in.status = REG_STATUS_INDETERMINATE;  // the same text read otherwise the second time
    closeKey(in);
    regFreeWideNames(&in.buffer);
    os::free(text);
    *line = in.line;
    return in.status;
}

}  // namespace duz
