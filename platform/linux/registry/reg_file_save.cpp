// Writing the registry in the version 5 export format, laid out as the registry editor lays
// out its exports, so that loading a saved file and saving again gives the same file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "fresh_file.h"
#include "linux/codepage/cp1252.h"
#include "reg_file.h"
#include "reg_file_line.h"

namespace duz::stand_in {

namespace {

// The roots go in the order of the registry editor's tree, which is the order of the root
// names that a file may use. HKEY_CLASSES_ROOT and HKEY_CURRENT_CONFIG lie in
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER in HKEY_USERS; each is written under its own name
// only.

// The registry editor breaks a line of hex bytes once it reaches this many characters.
constexpr size_t HEX_LINE_BREAK = 77;

struct Writer {
    Key* const* roots;
    std::u16string text;
    size_t leftOut = 0;  // keys and values whose names hold a line break
};

void put(Writer& w, const char* ascii) {
    for (; *ascii; ++ascii) w.text.push_back(static_cast<char16_t>(*ascii));
}

// A name or string between quotes, with \ and " escaped.
void putQuoted(Writer& w, const char* bytes, size_t size) {
    w.text.push_back(u'"');
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\\' || bytes[i] == '"') w.text.push_back(u'\\');
        w.text.push_back(duz::cp1252::toWide(static_cast<unsigned char>(bytes[i])));
    }
    w.text.push_back(u'"');
}

bool holdsLineBreak(const std::string& text) {
    return text.find('\r') != std::string::npos || text.find('\n') != std::string::npos;
}

// String data that a quoted string gives back exactly: one zero byte, at its end, and no
// line break.
bool isPlainString(const std::vector<BYTE>& data) {
    if (data.empty() || data.back() != 0) return false;
    for (size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i] == 0 || data[i] == '\r' || data[i] == '\n') return false;
    return true;
}

void putHex(Writer& w, DWORD type, const std::vector<BYTE>& data, size_t lineLength) {
    char prefix[24];
    if (type == REG_BINARY)
        std::snprintf(prefix, sizeof prefix, "hex:");
    else
        std::snprintf(prefix, sizeof prefix, "hex(%x):", type);
    put(w, prefix);
    lineLength += std::strlen(prefix);
    // Version 5 files hold string-typed data as it lies in Windows' store: UTF-16LE.
    std::vector<BYTE> bytes;
    if (isStringType(type)) {
        for (BYTE b : data) {
            const char16_t unit = duz::cp1252::toWide(b);
            bytes.push_back(static_cast<BYTE>(unit & 0xFF));
            bytes.push_back(static_cast<BYTE>(unit >> 8));
        }
    } else {
        bytes = data;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        put(w, digits);
        if (i + 1 == bytes.size()) break;
        put(w, ",");
        lineLength += 3;
        if (lineLength >= HEX_LINE_BREAK) {
            put(w, "\\\r\n  ");
            lineLength = 2;
        }
    }
}

void putValue(Writer& w, const std::string& name, const Value& value) {
    const size_t start = w.text.size();
    if (name.empty())
        put(w, "@");
    else
        putQuoted(w, name.data(), name.size());
    put(w, "=");
    const size_t nameLength = w.text.size() - start;
    if (value.type == REG_SZ && isPlainString(value.data)) {
        putQuoted(w, reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x",
                      value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                          static_cast<DWORD>(value.data[3]) << 24);
        put(w, digits);
    } else {
        putHex(w, value.type, value.data, nameLength);
    }
    put(w, "\r\n");
}

bool isOtherRoot(const Writer& w, const Key* key) {
    for (int i = 0; i < REG_FILE_ROOT_COUNT; ++i)
        if (w.roots[i] == key) return true;
    return false;
}

void putKey(Writer& w, const Key& key, const std::u16string& path) {
    put(w, "\r\n[");
    w.text += path;
    put(w, "]\r\n");
    if (key.values) {
        for (const auto& entry : *key.values) {
            if (holdsLineBreak(entry.first)) {
                ++w.leftOut;
                continue;
            }
            putValue(w, entry.first, entry.second);
        }
    }
    if (!key.subkeys) return;
    for (const auto& entry : *key.subkeys) {
        const Key& child = *entry.second;
        if (isOtherRoot(w, &child)) continue;
        if (holdsLineBreak(child.name)) {
            ++w.leftOut;
            continue;
        }
        std::u16string childPath = path;
        childPath.push_back(u'\\');
        for (char c : child.name) childPath.push_back(duz::cp1252::toWide(static_cast<unsigned char>(c)));
        putKey(w, child, childPath);
    }
}

std::vector<BYTE> render(Key* const* roots, size_t* leftOut) {
    Writer w{roots, {}, 0};
    put(w, "Windows Registry Editor Version 5.00\r\n");
    for (const regfile::RootName& saved : regfile::ROOT_NAMES) {
        std::u16string path;
        for (const char* c = saved.name; *c; ++c) path.push_back(static_cast<char16_t>(*c));
        putKey(w, *roots[saved.root], path);
    }
    put(w, "\r\n");
    std::vector<BYTE> bytes{0xFF, 0xFE};
    bytes.reserve(2 + 2 * w.text.size());
    for (char16_t unit : w.text) {
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    *leftOut = w.leftOut;
    return bytes;
}

}  // namespace

std::vector<BYTE> renderRegFile(Key* const* roots) {
    size_t leftOut = 0;
    return render(roots, &leftOut);
}

bool saveRegFile(const char* fileName) noexcept {
    Key* roots[REG_FILE_ROOT_COUNT];
    for (int i = 0; i < REG_FILE_ROOT_COUNT; ++i)
        roots[i] = predefinedKey(reinterpret_cast<HKEY>(
            reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT) + static_cast<ULONG_PTR>(i)));
    // The containers and the lock throw only when memory or a system resource runs out; the
    // new file, if made, is removed on the way out.
    try {
        size_t leftOut = 0;
        std::vector<BYTE> bytes;
        {
            // Alone rather than shared: a shared hold goes through the thread's slot, whose
            // thread-local record is already gone when this runs at exit.
            std::unique_lock<SplitLock> lock(storeLock());
            bytes = render(roots, &leftOut);
        }
        FreshFile file;
        if (!file.create(fileName) || !file.write(bytes.data(), bytes.size()) || !file.commit()) {
            reportRegFileLine({fileName, ": cannot be written (", std::strerror(errno), ")"});
            return false;
        }
        if (leftOut) {
            char count[24];
            std::snprintf(count, sizeof count, "%zu", leftOut);
            reportRegFileLine({fileName, ": ", count,
                               " keys or values left out, whose names hold a line break"});
        }
        return true;
    } catch (...) {
        reportRegFileLine({fileName, ": cannot be written (", std::strerror(ENOMEM), ")"});
        return false;
    }
}

}  // namespace duz::stand_in
