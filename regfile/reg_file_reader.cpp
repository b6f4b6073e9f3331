// The export format's reader. Each construct is read where it stands and its result written
// over text already read (unescaped names and strings, hex bytes, dword numbers), which is
// always behind the reading position, so no buffer of its own is needed.
#include "reg_file_reader.h"

#include <cstring>

namespace duz::regfile {

const RootName ROOT_NAMES[5] = {
    {"HKEY_CLASSES_ROOT", 0}, {"HKEY_CURRENT_USER", 1},   {"HKEY_LOCAL_MACHINE", 2},
    {"HKEY_USERS", 3},        {"HKEY_CURRENT_CONFIG", 5},
};

namespace {

const char kVersion5[] = "Windows Registry Editor Version 5.00";
const char kVersion4[] = "REGEDIT4";

size_t linesBefore(const char16_t* text, size_t end) {
    size_t line = 1;
    for (size_t i = 0; i < end; ++i)
        if (text[i] == u'\n') ++line;
    return line;
}

bool failAt(Problem* problem, const char16_t* text, size_t end, const char* what) {
    problem->line = linesBefore(text, end);
    problem->what = what;
    return false;
}

bool startsWith(const BYTE* bytes, size_t size, const char* prefix) {
    const size_t length = std::strlen(prefix);
    return size >= length && std::memcmp(bytes, prefix, length) == 0;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF, nothing cut short.
bool decodeUtf8(const BYTE* bytes, size_t size, char16_t* text, size_t* length,
                Problem* problem) {
    size_t out = 0;
    for (size_t i = 0; i < size;) {
        const BYTE lead = bytes[i];
        char32_t c;
        size_t extra;
        if (lead < 0x80) {
            c = lead;
            extra = 0;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            c = lead & 0x1Fu;
            extra = 1;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            c = lead & 0x0Fu;
            extra = 2;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            c = lead & 0x07u;
            extra = 3;
        } else {
            extra = 4;  // never valid
            c = 0;
        }
        bool valid = extra < 4 && size - i > extra;
        for (size_t k = 1; valid && k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (bytes[i + k] & 0x3Fu);
        }
        if (valid && ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) ||
                      (extra == 3 && (c < 0x10000 || c > 0x10FFFF))))
            valid = false;
        if (!valid) return failAt(problem, text, out, "the text is not valid UTF-8");
        if (c >= 0x10000) {
            text[out++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text[out++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text[out++] = static_cast<char16_t>(c);
        }
        i += extra + 1;
    }
    *length = out;
    return true;
}

// The reading position in the decoded text, which holds no zero character, so a zero stands
// for its end.
struct Scan {
    char16_t* text;
    size_t length;
    size_t pos;
    size_t line;
    bool version5;  // string-typed hex data is UTF-16LE
    Receiver receive;
    void* context;
    Problem* problem;
    bool stopped;
};

char16_t peek(const Scan& s) { return s.pos < s.length ? s.text[s.pos] : u'\0'; }
bool atLineEnd(const Scan& s) { return peek(s) == u'\0' || peek(s) == u'\n'; }

bool fail(Scan& s, const char* what) {
    s.problem->line = s.line;
    s.problem->what = what;
    return false;
}

bool hand(Scan& s, Change& change, size_t line) {
    change.line = line;
    if (s.receive(s.context, change)) return true;
    s.stopped = true;
    return false;
}

void skipBlanks(Scan& s) {
    while (peek(s) == u' ' || peek(s) == u'\t' || peek(s) == u'\r') ++s.pos;
}

// Past blanks and a comment: whether the line ends there.
bool lineEndsHere(Scan& s) {
    skipBlanks(s);
    if (peek(s) == u';')
        while (!atLineEnd(s)) ++s.pos;
    return atLineEnd(s);
}

void nextLine(Scan& s) {
    while (!atLineEnd(s)) ++s.pos;
    if (peek(s) == u'\n') {
        ++s.pos;
        ++s.line;
    }
}

char16_t asciiSmall(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// Whether the units are the ASCII text, letters in any case.
bool sameWord(const char16_t* units, size_t count, const char* word) {
    if (std::strlen(word) != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (asciiSmall(units[i]) != asciiSmall(static_cast<char16_t>(word[i]))) return false;
    return true;
}

// Whether the text at the position is the word, ASCII letters in any case; moves past it.
bool takeWord(Scan& s, const char* word) {
    const size_t length = std::strlen(word);
    if (s.length - s.pos < length || !sameWord(s.text + s.pos, length, word)) return false;
    s.pos += length;
    return true;
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// One to eight hex digits, as dword: and hex(N) give them.
bool takeHexNumber(Scan& s, DWORD* number) {
    size_t digits = 0;
    *number = 0;
    for (int d; (d = hexDigit(peek(s))) >= 0; ++s.pos, ++digits) {
        if (digits == 8) return false;
        *number = *number << 4 | static_cast<DWORD>(d);
    }
    return digits > 0;
}

// A quoted string with the escapes \\, \" and \0 (a zero unit, which a value name may hold and
// the file's text may not); the position is at the opening quote. The string is written from
// the quote's place on, followed by a zero unit.
bool takeQuoted(Scan& s, const char16_t** text, size_t* count) {
    char16_t* out = s.text + s.pos;
    *text = out;
    size_t written = 0;
    ++s.pos;
    for (;;) {
        if (atLineEnd(s)) return fail(s, "a string without its closing '\"'");
        const char16_t c = s.text[s.pos++];
        if (c == u'"') break;
        if (c == u'\\') {
            const char16_t escaped = peek(s);
            if (escaped != u'\\' && escaped != u'"' && escaped != u'0')
                return fail(s, "an unknown escape in a string: only \\\\, \\\" and \\0 are known");
            ++s.pos;
            out[written++] = escaped == u'0' ? u'\0' : escaped;
        } else {
            out[written++] = c;
        }
    }
    out[written] = u'\0';
    *count = written;
    return true;
}

bool rootOf(const char16_t* name, size_t count, int* root) {
    for (const RootName& r : ROOT_NAMES) {
        if (sameWord(name, count, r.name)) {
            *root = r.root;
            return true;
        }
    }
    return false;
}

// "[path]" or "[-path]"; the position is at the bracket. Tells whether the line opens a key
// that values may follow.
bool takeKeyLine(Scan& s, bool* opensKey) {
    size_t end = s.pos;
    while (end < s.length && s.text[end] != u'\n') ++end;
    size_t close = end;
    while (close > s.pos && s.text[close - 1] != u']') --close;
    if (close == s.pos) return fail(s, "a key line without its closing ']'");
    --close;  // at the ']'
    size_t at = s.pos + 1;
    Change change;
    change.kind = Change::createKey;
    if (at < close && s.text[at] == u'-') {
        change.kind = Change::deleteKey;
        ++at;
    }
    size_t rootEnd = at;
    while (rootEnd < close && s.text[rootEnd] != u'\\') ++rootEnd;
    if (!rootOf(s.text + at, rootEnd - at, &change.root))
        return fail(s, "the key path does not begin with the full name of a root key "
                       "(HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS "
                       "or HKEY_CURRENT_CONFIG)");
    if (rootEnd < close) {
        change.path = s.text + rootEnd + 1;
        change.pathLength = close - rootEnd - 1;
        for (size_t from = rootEnd + 1, depth = 1;; ++depth) {
            size_t next = from;
            while (next < close && s.text[next] != u'\\') ++next;
            if (next == from) return fail(s, "an empty key name in the key path");
            if (next - from > MAX_KEY_NAME_UNITS)
                return fail(s, "a key name longer than 256 characters in the key path");
            if (depth > MAX_KEY_DEPTH) return fail(s, "a key path deeper than 512 levels");
            if (next == close) break;
            from = next + 1;
        }
    }
    s.pos = close + 1;
    if (!lineEndsHere(s)) return fail(s, "text after the key line's closing ']'");
    *opensKey = change.kind == Change::createKey;
    return hand(s, change, s.line);
}

// Comma-separated hex bytes, continued on the next line after a backslash, written from
// `out` on. Each byte takes at least one digit and, but for the last, a comma: two units of
// text, four bytes, so the bytes never overtake the reading.
bool takeHexBytes(Scan& s, BYTE* out, size_t* count) {
    size_t written = 0;
    for (bool afterByte = false;;) {
        skipBlanks(s);
        const char16_t c = peek(s);
        if (c == u'\\') {
            ++s.pos;
            if (!lineEndsHere(s)) return fail(s, "text after the line continuation '\\'");
            if (peek(s) == u'\0') return fail(s, "the file ends after a line continuation '\\'");
            nextLine(s);
            continue;
        }
        if (afterByte) {
            if (c == u',') {
                ++s.pos;
                afterByte = false;
                continue;
            }
            if (lineEndsHere(s)) break;
            return fail(s, "hex bytes are not separated by ','");
        }
        if (hexDigit(c) >= 0) {
            int value = hexDigit(c);
            ++s.pos;
            if (hexDigit(peek(s)) >= 0) value = value << 4 | hexDigit(s.text[s.pos++]);
            if (hexDigit(peek(s)) >= 0) return fail(s, "a hex byte of more than two digits");
            out[written++] = static_cast<BYTE>(value);
            afterByte = true;
            continue;
        }
        if (lineEndsHere(s)) break;
        return fail(s, "not a hex byte");
    }
    *count = written;
    return true;
}

bool isStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// '"name"=data' or '@=data'; the position is at the '"' or '@'.
bool takeValueLine(Scan& s) {
    const size_t line = s.line;  // before the lines that hex data may continue on
    Change change;
    static const char16_t noName[] = u"";
    change.name = noName;
    if (peek(s) == u'@') {
        ++s.pos;
    } else {
        if (!takeQuoted(s, &change.name, &change.nameLength)) return false;
        if (change.nameLength > MAX_VALUE_NAME_UNITS)
            return fail(s, "a value name longer than 16383 characters");
    }
    skipBlanks(s);
    if (peek(s) != u'=') return fail(s, "no '=' after the value name");
    ++s.pos;
    skipBlanks(s);
    BYTE* const out = reinterpret_cast<BYTE*>(s.text + s.pos);
    change.data = out;
    if (peek(s) == u'-') {
        ++s.pos;
        if (!lineEndsHere(s)) return fail(s, "text after '-'");
        change.kind = Change::deleteValue;
    } else if (peek(s) == u'"') {
        const char16_t* text = nullptr;
        size_t count = 0;
        if (!takeQuoted(s, &text, &count)) return false;
        if (!lineEndsHere(s)) return fail(s, "text after the string's closing '\"'");
        change.kind = Change::setValue;
        change.type = REG_SZ;
        change.size = (count + 1) * sizeof(char16_t);
    } else if (takeWord(s, "dword:")) {
        DWORD number = 0;
        if (!takeHexNumber(s, &number)) return fail(s, "dword: takes one to eight hex digits");
        if (!lineEndsHere(s)) return fail(s, "text after the dword: value");
        change.kind = Change::setValue;
        change.type = REG_DWORD;
        for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(number >> (8 * i));
        change.size = 4;
    } else if (takeWord(s, "hex")) {
        change.kind = Change::setValue;
        change.type = REG_BINARY;
        if (peek(s) == u'(') {
            ++s.pos;
            if (!takeHexNumber(s, &change.type) || peek(s) != u')')
                return fail(s, "hex(N): takes a type of one to eight hex digits");
            ++s.pos;
        }
        if (peek(s) != u':') return fail(s, "no ':' after hex");
        ++s.pos;
        if (!takeHexBytes(s, out, &change.size)) return false;
        change.wideText = s.version5 || !isStringType(change.type);
    } else {
        return fail(s, "the data is neither a string, dword:, hex: nor hex(N):");
    }
    return hand(s, change, line);
}

bool takeHeader(Scan& s) {
    while (!atLineEnd(s)) ++s.pos;
    size_t end = s.pos;
    while (end > 0 && (s.text[end - 1] == u' ' || s.text[end - 1] == u'\t' ||
                       s.text[end - 1] == u'\r'))
        --end;
    // The header is compared exactly, letter case included.
    const auto is = [&](const char* header) {
        if (std::strlen(header) != end) return false;
        for (size_t i = 0; i < end; ++i)
            if (s.text[i] != static_cast<char16_t>(header[i])) return false;
        return true;
    };
    if (is(kVersion5)) {
        s.version5 = true;
    } else if (is(kVersion4)) {
        s.version5 = false;
    } else {
        return fail(s, "the first line is neither \"Windows Registry Editor Version 5.00\" nor "
                       "\"REGEDIT4\"");
    }
    nextLine(s);
    return true;
}

bool takeLines(Scan& s) {
    if (!takeHeader(s)) return false;
    bool inKey = false;
    while (s.pos < s.length) {
        if (lineEndsHere(s)) {
            nextLine(s);
            continue;
        }
        const char16_t c = peek(s);
        if (c == u'[') {
            if (!takeKeyLine(s, &inKey)) return false;
        } else if (c == u'"' || c == u'@') {
            if (!inKey) return fail(s, "a value line that follows no key line");
            if (!takeValueLine(s)) return false;
        } else {
            return fail(s, "a line that is neither a key, a value, a comment nor blank");
        }
        nextLine(s);
    }
    return true;
}

}  // namespace

// UTF-16LE after its byte-order mark; UTF-8 after its mark; the ANSI code page for a file
// that begins with "REGEDIT4"; UTF-8 otherwise.
bool decodeText(const BYTE* bytes, size_t size, AnsiDecoder decodeAnsi, char16_t* text,
                size_t* length, Problem* problem) {
    *length = 0;
    size_t count = 0;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        for (size_t i = 2; i + 1 < size; i += 2)
            text[count++] = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (size % 2)
            return failAt(problem, text, count, "the UTF-16 text ends in half a character");
    } else if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        problem->line = 1;
        problem->what = "the text is UTF-16 big-endian; only UTF-16LE, UTF-8 and the ANSI code "
                        "page are read";
        return false;
    } else if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        if (!decodeUtf8(bytes + 3, size - 3, text, &count, problem)) return false;
    } else if (startsWith(bytes, size, kVersion4)) {
        count = decodeAnsi(bytes, size, text);
        if (count == 0) {
            problem->line = 1;
            problem->what = "the text cannot be read in the ANSI code page";
            return false;
        }
    } else {
        if (!decodeUtf8(bytes, size, text, &count, problem)) return false;
    }
    for (size_t i = 0; i < count; ++i)
        if (text[i] == 0) return failAt(problem, text, i, "the text holds a zero character");
    *length = count;
    return true;
}

Outcome readText(char16_t* text, size_t length, Receiver receive, void* context,
                 Problem* problem) {
    Scan s{text, length, 0, 1, true, receive, context, problem, false};
    if (takeLines(s)) return Outcome::read;
    return s.stopped ? Outcome::stopped : Outcome::badText;
}

}  // namespace duz::regfile
