// Reads a registry file into its changes: the text is decoded to UTF-16 first, then read line
// by line. Nothing is applied here, so a file with a problem anywhere changes nothing.
#include <cstring>

#include "ansi_names.h"
#include "key_path.h"
#include "linux/codepage/cp1252.h"
#include "reg_file.h"

namespace duz::stand_in {

namespace {

// Turns the bytes of a registry file into a list of changes, or into one problem with its line
// number. The bytes are first decoded to UTF-16 as a whole; then a single Scan moves through that
// text, shared by the small readers, which each take one piece and leave the position behind it.
// The header line must come first, since it settles how string-typed hex data is read, and a value
// line is accepted only below a line that creates a key. The first failure ends the reading, and
// the changes gathered so far are dropped.
const char kVersion5[] = "Windows Registry Editor Version 5.00";
const char kVersion4[] = "REGEDIT4";

// Decoding runs before any line is scanned, so its problems are placed by counting the line feeds
// decoded so far: after "a\nb" the count is 2.
size_t linesBefore(const std::u16string& text) {
    size_t line = 1;
    for (char16_t c : text)
        if (c == u'\n') ++line;
    return line;
}

bool startsWith(const BYTE* bytes, size_t size, const char* prefix) {
    const size_t length = std::strlen(prefix);
    return size >= length && std::memcmp(bytes, prefix, length) == 0;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF, nothing cut short.
bool decodeUtf8(const BYTE* bytes, size_t size, std::u16string* text, RegFileProblem* problem) {
    for (size_t i = 0; i < size;) {
        const BYTE lead = bytes[i];
        char32_t c;
        size_t extra;
        // Leads 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and up would pass
        // U+10FFFF, so they end in the last branch together with stray continuation bytes.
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
        // The lead and its continuation bytes must all lie within the size: a three-byte lead with
        // two bytes left gives 2 > 2, which is false, and the loop below then reads nothing.
        bool valid = extra < 4 && size - i > extra;
        for (size_t k = 1; valid && k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (bytes[i + k] & 0x3Fu);
        }
        // Checked on the finished value: E0 80 80 gives 0, below 0x800, and ED A0 80 gives 0xD800,
        // a surrogate. Two-byte forms need no check, as a lead of 0xC2 or more gives at least
        // 0x80.
        if (valid && ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) ||
                      (extra == 3 && (c < 0x10000 || c > 0x10FFFF))))
            valid = false;
        if (!valid) {
            problem->line = linesBefore(*text);
            problem->what = "the text is not valid UTF-8";
            return false;
        }
        // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
        // 0x200, give 0xDE00.
        if (c >= 0x10000) {
            text->push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            text->push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            text->push_back(static_cast<char16_t>(c));
        }
        i += extra + 1;
    }
    return true;
}

// The file's text as UTF-16, whatever its encoding: UTF-16LE after its byte-order mark; UTF-8
// after its mark; code page 1252 for a file that begins with "REGEDIT4"; UTF-8 otherwise.
bool decodeText(const BYTE* bytes, size_t size, std::u16string* text, RegFileProblem* problem) {
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        // Starts past the mark, which thus never reaches the header comparison, and stops before
        // an odd last byte, which is reported below.
        for (size_t i = 2; i + 1 < size; i += 2)
            text->push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
        if (size % 2) {
            problem->line = linesBefore(*text);
            problem->what = "the UTF-16 text ends in half a character";
            return false;
        }
    } else if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        problem->line = 1;
        problem->what = "the text is UTF-16 big-endian; only UTF-16LE, UTF-8 and code page 1252 "
                        "are read";
        return false;
    } else if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        if (!decodeUtf8(bytes + 3, size - 3, text, problem)) return false;
    } else if (startsWith(bytes, size, kVersion4)) {
        for (size_t i = 0; i < size; ++i) text->push_back(duz::cp1252::toWide(bytes[i]));
    } else {
        if (!decodeUtf8(bytes, size, text, problem)) return false;
    }
    // The scanner takes a zero for the end of the text. One in the middle would stop nextLine
    // without moving it on, and the loop in takeLines would not end.
    for (size_t i = 0; i < text->size(); ++i) {
        if ((*text)[i] == 0) {
            problem->line = linesBefore(text->substr(0, i));
            problem->what = "the text holds a zero character";
            return false;
        }
    }
    return true;
}

// Gives exactly one byte for each UTF-16 unit, so a surrogate pair becomes two bytes.
// keyNameToAnsi relies on this when it compares both texts index by index.
std::string toAnsi(const char16_t* units, size_t count) {
    std::string ansi(count, '\0');
    for (size_t i = 0; i < count; ++i) ansi[i] = static_cast<char>(duz::cp1252::FROM_WIDE[units[i]]);
    return ansi;
}

// A key name in the code page. A character whose best fit is a backslash (a small or
// full-width one) becomes the default character instead, so that the name stays one name.
std::string keyNameToAnsi(const char16_t* units, size_t count) {
    std::string ansi = toAnsi(units, count);
    for (size_t i = 0; i < count; ++i)
        if (ansi[i] == '\\' && units[i] != u'\\') ansi[i] = static_cast<char>(duz::cp1252::DEFAULT_CHAR);
    return ansi;
}

// The reading position in the decoded text. The text holds no zero character, so a zero
// stands for its end.
struct Scan {
    // Only a reference, so the decoded text must outlive the scan; parseRegFile keeps both as
    // locals.
    const std::u16string& text;
    size_t pos;
    // Counted from 1 and raised only in nextLine, so every move past a line feed has to go through
    // there.
    size_t line;
    bool version5;  // string-typed hex data is UTF-16LE
    std::vector<RegFileChange>* changes;
    RegFileProblem* problem;
};

char16_t peek(const Scan& s) { return s.pos < s.text.size() ? s.text[s.pos] : u'\0'; }
bool atLineEnd(const Scan& s) { return peek(s) == u'\0' || peek(s) == u'\n'; }

// Returns false so that a reader can record the problem and give up in one statement.
bool fail(Scan& s, const char* what) {
    s.problem->line = s.line;
    s.problem->what = what;
    return false;
}

// A carriage return counts as a blank, which lets CRLF and bare LF files take the same path.
void skipBlanks(Scan& s) {
    while (peek(s) == u' ' || peek(s) == u'\t' || peek(s) == u'\r') ++s.pos;
}

// Past blanks and a comment: whether the line ends there.
bool lineEndsHere(Scan& s) {
    // The blanks stay skipped even when the answer is false. The line feed itself is left for
    // nextLine.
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

// Whether the text at the position is the word, ASCII letters in any case; moves past it.
bool takeWord(Scan& s, const char* word) {
    // The word must be given in small letters, since only the file's text is folded. Without a
    // match the position stays put, so takeValueLine can try one word after another.
    const size_t length = std::strlen(word);
    if (s.text.size() - s.pos < length) return false;
    for (size_t i = 0; i < length; ++i) {
        char16_t c = s.text[s.pos + i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
        if (c != static_cast<char16_t>(word[i])) return false;
    }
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
        // Eight digits fill the 32 bits, so a ninth is refused before the shift could push the
        // first one out.
        if (digits == 8) return false;
        *number = *number << 4 | static_cast<DWORD>(d);
    }
    return digits > 0;
}

// A quoted string with the escapes \\ and \"; the position is at the opening quote.
bool takeQuoted(Scan& s, std::u16string* text) {
    ++s.pos;
    for (;;) {
        // A string cannot run on into the next line. This test also keeps the read below inside
        // the text.
        if (atLineEnd(s)) return fail(s, "a string without its closing '\"'");
        const char16_t c = s.text[s.pos++];
        if (c == u'"') return true;
        if (c == u'\\') {
            const char16_t escaped = peek(s);
            if (escaped != u'\\' && escaped != u'"')
                return fail(s, "an unknown escape in a string: only \\\\ and \\\" are known");
            ++s.pos;
            text->push_back(escaped);
        } else {
            text->push_back(c);
        }
    }
}

struct RootName {
    const char* name;
    int root;
};
// The names are in small letters because rootOf folds only the file's side. Numbers 4 and 6 have
// no name here, so a file cannot address those roots.
const RootName ROOTS[] = {
    {"hkey_classes_root", 0}, {"hkey_current_user", 1}, {"hkey_local_machine", 2},
    {"hkey_users", 3},        {"hkey_current_config", 5},
};

bool rootOf(const std::u16string& name, int* root) {
    for (const RootName& r : ROOTS) {
        if (name.size() != std::strlen(r.name)) continue;
        bool same = true;
        for (size_t i = 0; same && i < name.size(); ++i) {
            char16_t c = name[i];
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
            same = c == static_cast<char16_t>(r.name[i]);
        }
        if (same) {
            *root = r.root;
            return true;
        }
    }
    return false;
}

// "[path]" or "[-path]"; the position is at the bracket. Returns whether it names a key that
// values may follow.
bool takeKeyLine(Scan& s, bool* opensKey) {
    size_t end = s.pos;
    while (end < s.text.size() && s.text[end] != u'\n') ++end;
    // Searches backwards for the last ']' on the line, so a key name may hold one itself:
    // [HKEY_USERS\a]b] names the key a]b.
    size_t close = end;
    while (close > s.pos && s.text[close - 1] != u']') --close;
    if (close == s.pos) return fail(s, "a key line without its closing ']'");
    --close;  // at the ']'
    size_t at = s.pos + 1;
    RegFileChange change;
    change.kind = RegFileChange::createKey;
    if (at < close && s.text[at] == u'-') {
        change.kind = RegFileChange::deleteKey;
        ++at;
    }
    const std::u16string path = s.text.substr(at, close - at);
    size_t from = 0;
    const size_t rootEnd = path.find(u'\\');
    // Without a backslash rootEnd is npos: substr then takes the whole path, the loop below does
    // not run, and the change names the root key itself with an empty path.
    if (!rootOf(path.substr(0, rootEnd), &change.root))
        return fail(s, "the key path does not begin with the full name of a root key "
                       "(HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS "
                       "or HKEY_CURRENT_CONFIG)");
    // Each round starts at a backslash and takes the name up to the next one. HKEY_USERS\A\B gives
    // A, then B; a doubled or trailing backslash gives a length of 0 and fails.
    for (from = rootEnd; from != std::u16string::npos;) {
        ++from;
        const size_t next = path.find(u'\\', from);
        const size_t length = (next == std::u16string::npos ? path.size() : next) - from;
        if (length == 0) return fail(s, "an empty key name in the key path");
        if (length > MAX_KEY_NAME_LENGTH)
            return fail(s, "a key name longer than 256 characters in the key path");
        change.path.push_back(keyNameToAnsi(path.data() + from, length));
        from = next;
    }
    s.pos = close + 1;
    if (!lineEndsHere(s)) return fail(s, "text after the key line's closing ']'");
    *opensKey = change.kind == RegFileChange::createKey;
    s.changes->push_back(std::move(change));
    return true;
}

// Comma-separated hex bytes, continued on the next line after a backslash.
bool takeHexBytes(Scan& s, std::vector<BYTE>* bytes) {
    // afterByte tells whether a comma or a digit is due next, and it survives a continuation, so
    // the comma may stand at the start of the next line. An empty list, or one that ends in a
    // comma, is accepted.
    for (bool afterByte = false;;) {
        skipBlanks(s);
        const char16_t c = peek(s);
        if (c == u'\\') {
            ++s.pos;
            if (!lineEndsHere(s)) return fail(s, "text after the line continuation '\\'");
            if (peek(s) == u'\0') return fail(s, "the file ends after a line continuation '\\'");
            // Going through nextLine keeps the line count right, so a bad byte is reported on the
            // continued line where it stands.
            nextLine(s);
            continue;
        }
        if (afterByte) {
            if (c == u',') {
                ++s.pos;
                afterByte = false;
                continue;
            }
            if (lineEndsHere(s)) return true;
            return fail(s, "hex bytes are not separated by ','");
        }
        if (hexDigit(c) >= 0) {
            int value = hexDigit(c);
            ++s.pos;
            // A single digit is a byte too: "a" gives 0x0A, while "1f" gives 1, then 1 << 4 | 15,
            // which is 0x1F.
            if (hexDigit(peek(s)) >= 0) value = value << 4 | hexDigit(s.text[s.pos++]);
            if (hexDigit(peek(s)) >= 0) return fail(s, "a hex byte of more than two digits");
            bytes->push_back(static_cast<BYTE>(value));
            afterByte = true;
            continue;
        }
        if (lineEndsHere(s)) return true;
        return fail(s, "not a hex byte");
    }
}

// The UTF-16LE bytes of version 5 string-typed data as code page 1252; an odd last byte is
// no character and is dropped, as Windows drops it.
std::vector<BYTE> ansiFromUtf16(const std::vector<BYTE>& bytes) {
    // Each pair of bytes, low byte first, makes one unit: 41 00 E9 00 is looked up as 0x41 and
    // 0xE9 and leaves two bytes.
    std::vector<BYTE> ansi(bytes.size() / 2);
    for (size_t i = 0; i < ansi.size(); ++i)
        ansi[i] = duz::cp1252::FROM_WIDE[bytes[2 * i] | bytes[2 * i + 1] << 8];
    return ansi;
}

// '"name"=data' or '@=data'; the position is at the '"' or '@'.
bool takeValueLine(Scan& s) {
    RegFileChange change;
    // '@' stands for the key's default value, whose name stays empty.
    if (peek(s) == u'@') {
        ++s.pos;
    } else {
        std::u16string name;
        if (!takeQuoted(s, &name)) return false;
        if (name.size() > MAX_VALUE_NAME_LENGTH)
            return fail(s, "a value name longer than 16383 characters");
        change.name = toAnsi(name.data(), name.size());
    }
    skipBlanks(s);
    if (peek(s) != u'=') return fail(s, "no '=' after the value name");
    ++s.pos;
    skipBlanks(s);
    if (peek(s) == u'-') {
        ++s.pos;
        if (!lineEndsHere(s)) return fail(s, "text after '-'");
        change.kind = RegFileChange::deleteValue;
    } else if (peek(s) == u'"') {
        std::u16string text;
        if (!takeQuoted(s, &text)) return false;
        if (!lineEndsHere(s)) return fail(s, "text after the string's closing '\"'");
        change.kind = RegFileChange::setValue;
        change.type = REG_SZ;
        const std::string ansi = toAnsi(text.data(), text.size());
        change.data.assign(ansi.begin(), ansi.end());
        // The quoted text has no terminator of its own, so one is added: "ab" is stored as three
        // bytes. Hex data gets none and keeps just what the file lists.
        change.data.push_back(0);
    } else if (takeWord(s, "dword:")) {
        DWORD number = 0;
        if (!takeHexNumber(s, &number)) return fail(s, "dword: takes one to eight hex digits");
        if (!lineEndsHere(s)) return fail(s, "text after the dword: value");
        change.kind = RegFileChange::setValue;
        change.type = REG_DWORD;
        // Low byte first: dword:12345678 is stored as 78 56 34 12.
        for (int i = 0; i < 4; ++i) change.data.push_back(static_cast<BYTE>(number >> (8 * i)));
    } else if (takeWord(s, "hex")) {
        change.kind = RegFileChange::setValue;
        change.type = REG_BINARY;
        if (peek(s) == u'(') {
            ++s.pos;
            // The number goes straight into the type in place of REG_BINARY, so hex(2): gives type
            // 2. Any type of up to eight digits is accepted.
            if (!takeHexNumber(s, &change.type) || peek(s) != u')')
                return fail(s, "hex(N): takes a type of one to eight hex digits");
            ++s.pos;
        }
        if (peek(s) != u':') return fail(s, "no ':' after hex");
        ++s.pos;
        if (!takeHexBytes(s, &change.data)) return false;
        // Comes after the whole list is read, since a character's two bytes may be split by a line
        // continuation. REGEDIT4 data is kept byte for byte.
        if (s.version5 && isStringType(change.type)) change.data = ansiFromUtf16(change.data);
    } else {
        return fail(s, "the data is neither a string, dword:, hex: nor hex(N):");
    }
    s.changes->push_back(std::move(change));
    return true;
}

bool takeLines(Scan& s) {
    while (!atLineEnd(s)) ++s.pos;
    std::u16string header = s.text.substr(0, s.pos);
    while (!header.empty() && (header.back() == u' ' || header.back() == u'\t' ||
                               header.back() == u'\r'))
        header.pop_back();
    // The header must match in full and in letter case; only blanks after it are forgiven, and no
    // comment or empty line may come before it.
    if (header == std::u16string(kVersion5, kVersion5 + std::strlen(kVersion5))) {
        s.version5 = true;
    } else if (header == std::u16string(kVersion4, kVersion4 + std::strlen(kVersion4))) {
        s.version5 = false;
    } else {
        return fail(s, "the first line is neither \"Windows Registry Editor Version 5.00\" nor "
                       "\"REGEDIT4\"");
    }
    nextLine(s);
    // Set by each key line. After a deleting one it is false, so a value line that follows it is
    // refused.
    bool inKey = false;
    while (s.pos < s.text.size()) {
        // Skips leading blanks as well, so an indented key or value line is read like any other.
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

bool parseRegFile(const BYTE* bytes, size_t size, std::vector<RegFileChange>* changes,
                  RegFileProblem* problem) {
    // Cleared before decoding, so that the early return below leaves the list empty too.
    changes->clear();
    std::u16string text;
    if (!decodeText(bytes, size, &text, problem)) return false;
    // The version given here holds only until takeLines has read the header and set it.
    Scan s{text, 0, 1, true, changes, problem};
    if (takeLines(s)) return true;
    changes->clear();
    return false;
}

}  // namespace duz::stand_in
