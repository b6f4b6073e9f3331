// The export format's writer. Units are gathered in a small buffer and handed on when it
// fills, so the output sees a few large pieces rather than many small ones.
#include "reg_file_writer.h"

namespace duz::regfile {

namespace {

// The registry editor breaks a line of hex bytes once it reaches this many characters.
constexpr size_t HEX_LINE_BREAK = 77;

struct Staged {
    TextOutput& out;
    char16_t units[256];
    size_t count;
    bool failed;
};

void flush(Staged& s) {
    if (s.count && !s.failed && !s.out.append(s.out.context, s.units, s.count)) s.failed = true;
    s.count = 0;
}

void put(Staged& s, char16_t unit) {
    if (s.count == sizeof s.units / sizeof s.units[0]) flush(s);
    s.units[s.count++] = unit;
}

void putAscii(Staged& s, const char* ascii) {
    for (; *ascii; ++ascii) put(s, static_cast<char16_t>(*ascii));
}

bool finish(Staged& s) {
    flush(s);
    return !s.failed;
}

char16_t unitAt(const BYTE* data, size_t index) {
    return static_cast<char16_t>(data[2 * index] | data[2 * index + 1] << 8);
}

// A name or string between quotes, with \ and " escaped and a zero unit written as \0; how
// many units that took.
template <class UnitAt>
size_t putQuoted(Staged& s, UnitAt unit, size_t count) {
    size_t written = 2;
    put(s, u'"');
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = unit(i);
        if (c == u'\\' || c == u'"' || c == 0) {
            put(s, u'\\');
            ++written;
        }
        put(s, c == 0 ? u'0' : c);
        ++written;
    }
    put(s, u'"');
    return written;
}

// REG_SZ data that a quoted string gives back exactly: whole UTF-16 units, one zero unit at
// the end, and no line break.
bool isPlainString(const BYTE* data, size_t size) {
    if (size < 2 || size % 2 || unitAt(data, size / 2 - 1) != 0) return false;
    for (size_t i = 0; i + 1 < size / 2; ++i) {
        const char16_t unit = unitAt(data, i);
        if (unit == 0 || unit == u'\r' || unit == u'\n') return false;
    }
    return true;
}

char16_t hexDigit(unsigned value) {
    return static_cast<char16_t>(value < 10 ? u'0' + value : u'a' + (value - 10));
}

void putHexByte(Staged& s, BYTE byte) {
    put(s, hexDigit(byte >> 4));
    put(s, hexDigit(byte & 0xFu));
}

// "hex:" for REG_BINARY, "hex(N):" with N in hex for every other type, then the bytes.
void putHex(Staged& s, DWORD type, const BYTE* data, size_t size, size_t lineLength) {
    putAscii(s, "hex");
    lineLength += 4;  // "hex" and the ':'; the brackets and the type's digits below
    if (type != REG_BINARY) {
        put(s, u'(');
        lineLength += 2;
        bool started = false;
        for (int shift = 28; shift >= 0; shift -= 4) {
            const unsigned digit = (type >> shift) & 0xFu;
            if (!digit && !started && shift) continue;
            started = true;
            put(s, hexDigit(digit));
            ++lineLength;
        }
        put(s, u')');
    }
    put(s, u':');
    for (size_t i = 0; i < size; ++i) {
        putHexByte(s, data[i]);
        if (i + 1 == size) break;
        put(s, u',');
        lineLength += 3;
        if (lineLength >= HEX_LINE_BREAK) {
            putAscii(s, "\\\r\n  ");
            lineLength = 2;
        }
    }
}

}  // namespace

bool writeHeader(TextOutput& out) {
    Staged s{out, {}, 0, false};
    putAscii(s, "Windows Registry Editor Version 5.00\r\n");
    return finish(s);
}

bool writeKeyLine(TextOutput& out, const char16_t* path, size_t length) {
    Staged s{out, {}, 0, false};
    putAscii(s, "\r\n[");
    for (size_t i = 0; i < length; ++i) put(s, path[i]);
    putAscii(s, "]\r\n");
    return finish(s);
}

bool writeValueLine(TextOutput& out, const char16_t* name, size_t nameLength, DWORD type,
                    const BYTE* data, size_t size) {
    Staged s{out, {}, 0, false};
    size_t lineLength = 2;  // "@="
    if (nameLength == 0)
        put(s, u'@');
    else
        lineLength = putQuoted(s, [name](size_t i) { return name[i]; }, nameLength) + 1;
    put(s, u'=');
    if (type == REG_SZ && isPlainString(data, size)) {
        putQuoted(s, [data](size_t i) { return unitAt(data, i); }, size / 2 - 1);
    } else if (type == REG_DWORD && size == 4) {
        putAscii(s, "dword:");
        for (int i = 3; i >= 0; --i) putHexByte(s, data[i]);
    } else {
        putHex(s, type, data, size, lineLength);
    }
    putAscii(s, "\r\n");
    return finish(s);
}

bool writeEnd(TextOutput& out) {
    Staged s{out, {}, 0, false};
    putAscii(s, "\r\n");
    return finish(s);
}

bool isWritableName(const char16_t* name, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (name[i] == u'\r' || name[i] == u'\n') return false;
    return true;
}

}  // namespace duz::regfile
