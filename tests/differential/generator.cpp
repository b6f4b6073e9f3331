#include "generator.h"

#include <map>

namespace {

const char NAME_ASCII[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_.,;~!#$%&'()+=@[]^`{}";

// The letter of the other case for the letters whose pairs the run mixes: Latin-1, Latin
// Extended-A, Greek, Cyrillic, Roman numerals, circled and fullwidth letters; 0 for others.
char32_t casePartner(char32_t c) {
    const auto in = [c](char32_t low, char32_t high) { return c >= low && c <= high; };
    if (in(0xC0, 0xDE) && c != 0xD7) return c + 0x20;
    if (in(0xE0, 0xFE) && c != 0xF7) return c - 0x20;
    if (in(0x100, 0x12F) || in(0x132, 0x137) || in(0x14A, 0x177)) return c ^ 1;
    if (in(0x139, 0x148) || in(0x179, 0x17E)) return ((c - 1) ^ 1) + 1;
    if (in(0x391, 0x3A9) && c != 0x3A2) return c + 0x20;
    if (in(0x3B1, 0x3C9) && c != 0x3C2) return c - 0x20;
    if (in(0x400, 0x40F)) return c + 0x50;
    if (in(0x450, 0x45F)) return c - 0x50;
    if (in(0x410, 0x42F)) return c + 0x20;
    if (in(0x430, 0x44F)) return c - 0x20;
    if (in(0x2160, 0x216F)) return c + 0x10;
    if (in(0x2170, 0x217F)) return c - 0x10;
    if (in(0x24B6, 0x24CF)) return c + 0x1A;
    if (in(0x24D0, 0x24E9)) return c - 0x1A;
    if (in(0xFF21, 0xFF3A)) return c + 0x20;
    if (in(0xFF41, 0xFF5A)) return c - 0x20;
    return 0;
}

// The characters of the ANSI code page beyond ASCII, found through MultiByteToWideChar (on
// which the stand-in and Wine agree for every byte and pair of bytes): in a double-byte code
// page every byte and pair that is one character, in UTF-8 the encodings of characters from
// the ranges above and of CJK, Hangul and a few beyond the Basic Multilingual Plane, in 1252
// every byte. The letters whose other case the code page has too are kept apart, so that
// names can be written in new mixtures of cases.
struct CodePageCharacters {
    bool utf8 = false;
    bool lead[256] = {};
    std::vector<std::string> all;
    std::vector<std::string> cased;
    std::map<std::string, std::string> partner;
};

char32_t decode(const std::string& bytes) {
    WCHAR units[4];
    const int n = os::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                          units, 4);
    if (n == 1) return units[0];
    if (n == 2 && units[0] >= 0xD800 && units[0] < 0xDC00)
        return 0x10000 + ((char32_t{units[0]} - 0xD800) << 10) + (units[1] - 0xDC00u);
    return 0;
}

std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

CodePageCharacters findCharacters() {
    CodePageCharacters found;
    std::map<char32_t, std::string> bytesOf;
    found.utf8 = decode("\xC3\xA9") == 0xE9;
    if (found.utf8) {
        const char32_t ranges[][2] = {{0xA0, 0x24F},     {0x370, 0x3FF},     {0x400, 0x4FF},
                                      {0x2160, 0x217F},  {0x24B6, 0x24E9},   {0x3040, 0x30FF},
                                      {0x4E00, 0x4EFF},  {0xAC00, 0xACFF},   {0xFF01, 0xFF5E},
                                      {0x1F600, 0x1F60F}};
        for (const auto& range : ranges)
            for (char32_t c = range[0]; c <= range[1]; ++c)
                if (decode(encodeUtf8(c)) == c) bytesOf.emplace(c, encodeUtf8(c));
    } else {
        for (unsigned first = 0x80; first < 0x100; ++first) {
            const std::string single(1, static_cast<char>(first));
            // A lead byte takes the byte after it into its character.
            const std::string probe = single + "A";
            WCHAR units[2];
            found.lead[first] = os::MultiByteToWideChar(CP_ACP, 0, probe.data(), 2, units, 2) == 1;
            if (!found.lead[first]) {
                bytesOf.emplace(decode(single), single);
                continue;
            }
            for (unsigned trail = 0x40; trail < 0xFF; ++trail) {
                const std::string pair = single + static_cast<char>(trail);
                if (const char32_t c = decode(pair)) bytesOf.emplace(c, pair);
            }
        }
    }
    for (const auto& [c, bytes] : bytesOf) {
        found.all.push_back(bytes);
        const auto other = bytesOf.find(casePartner(c));
        if (casePartner(c) && other != bytesOf.end()) {
            found.cased.push_back(bytes);
            found.partner[bytes] = other->second;
        }
    }
    return found;
}

const CodePageCharacters& characters() {
    static const CodePageCharacters found = findCharacters();
    return found;
}

// Mostly ASCII; else a letter that has its other case, any character of the code page, or now
// and then a byte on its own (in a double-byte code page a lead byte takes what follows it;
// in UTF-8 it is invalid), which the registry keeps as it converts.
std::string drawNameChar(Prng& prng) {
    if (prng.percent(85)) return std::string(1, NAME_ASCII[prng.below(sizeof NAME_ASCII - 1)]);
    const CodePageCharacters& cp = characters();
    const uint32_t r = prng.below(100);
    const auto pick = [&prng](const std::vector<std::string>& from) {
        return from[prng.below(static_cast<uint32_t>(from.size()))];
    };
    if (r < 40 && !cp.cased.empty()) return pick(cp.cased);
    if (r < 95 && !cp.all.empty()) return pick(cp.all);
    return std::string(1, static_cast<char>(prng.between(0x80, 0xFF)));
}

std::string drawName(Prng& prng, uint32_t length) {
    std::string name;
    for (uint32_t i = 0; i < length; ++i) name += drawNameChar(prng);
    return name;
}

// A text of name characters, as string data usually holds; the last one may be cut.
void appendText(Prng& prng, std::vector<BYTE>& data, size_t size) {
    while (data.size() < size)
        for (const char c : drawNameChar(prng)) data.push_back(static_cast<BYTE>(c));
    data.resize(size);
}

// The bytes of the character that begins at i.
size_t characterLength(const std::string& text, size_t i) {
    const CodePageCharacters& cp = characters();
    const auto first = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    if (cp.utf8)
        length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    else if (cp.lead[first])
        length = 2;
    return length <= text.size() - i ? length : text.size() - i;
}

}  // namespace

NamePool drawNamePool(Prng& prng) {
    NamePool pool;
    for (int i = 0; i < 10; ++i) pool.keys.push_back(drawName(prng, prng.between(1, 10)));
    // The longest key name the registry allows.
    pool.keys.push_back(std::string(255, 'L'));
    // The longest name again, in a character of the code page beyond ASCII, whose length in
    // bytes is not its length in characters.
    const std::vector<std::string>& all = characters().all;
    std::string longest;
    for (int i = 0; i < 256; ++i) longest += all.empty() ? "L" : all[all.size() / 2];
    pool.keys.push_back(longest);
    pool.values.push_back("");
    for (int i = 0; i < 10; ++i) pool.values.push_back(drawName(prng, prng.between(1, 12)));
    // Around the 1024-byte name buffer of the library's listings and the registry's limit of
    // 16383 characters for a value name.
    pool.values.push_back(std::string(1023, 'n'));
    pool.values.push_back(std::string(1024, 'o'));
    pool.values.push_back(std::string(16383, 'p'));
    pool.values.push_back(std::string(16384, 'q'));
    return pool;
}

std::string recase(Prng& prng, const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const size_t length = characterLength(name, i);
        std::string c = name.substr(i, length);
        i += length;
        if (prng.percent(30)) {
            if (length == 1 && c[0] >= 'a' && c[0] <= 'z') {
                c[0] = static_cast<char>(c[0] - 'a' + 'A');
            } else if (length == 1 && c[0] >= 'A' && c[0] <= 'Z') {
                c[0] = static_cast<char>(c[0] - 'A' + 'a');
            } else {
                const auto other = characters().partner.find(c);
                if (other != characters().partner.end()) c = other->second;
            }
        }
        out += c;
    }
    return out;
}

std::string drawRelativePath(Prng& prng, const NamePool& names) {
    const uint32_t r = prng.below(100);
    const uint32_t depth = r < 10 ? 0 : r < 50 ? 1 : r < 85 ? 2 : 3;
    std::string path;
    for (uint32_t i = 0; i < depth; ++i) {
        // Mostly the first few names, so that paths meet; the long ones rarely.
        const uint32_t pick = prng.percent(97) ? prng.below(6) : prng.below(12);
        if (i > 0) path += prng.percent(5) ? "\\\\" : "\\";
        path += recase(prng, names.keys[pick]);
    }
    if (depth > 0 && prng.percent(5)) path += '\\';
    return path;
}

std::string drawValueName(Prng& prng, const NamePool& names) {
    if (prng.percent(1)) return names.values[prng.between(11, 14)];
    return recase(prng, names.values[prng.percent(85) ? prng.below(7) : prng.below(11)]);
}

DWORD drawType(Prng& prng) {
    static const DWORD types[] = {REG_NONE,      REG_SZ,          REG_SZ,
                                  REG_EXPAND_SZ, REG_BINARY,      REG_BINARY,
                                  REG_DWORD,     REG_DWORD,       REG_DWORD_BIG_ENDIAN,
                                  REG_LINK,      REG_MULTI_SZ,    REG_MULTI_SZ,
                                  REG_RESOURCE_LIST, REG_FULL_RESOURCE_DESCRIPTOR,
                                  REG_RESOURCE_REQUIREMENTS_LIST, REG_QWORD,
                                  0x12345,       0xffffffff};
    return types[prng.below(sizeof types / sizeof types[0])];
}

std::vector<BYTE> drawData(Prng& prng, DWORD type) {
    size_t size;
    const uint32_t r = prng.below(1000);
    if ((type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN) && r < 700) size = 4;
    else if (type == REG_QWORD && r < 700) size = 8;
    else if (r < 600) size = prng.below(17);
    else if (r < 850) size = prng.between(17, 300);
    else if (r < 950) size = prng.percent(30) ? prng.between(4094, 4098) : prng.between(301, 5000);
    else if (r < 997) size = prng.between(5001, 20000);
    else size = prng.between(20001, 131072);

    std::vector<BYTE> data;
    const bool string = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
    if (string && prng.percent(60)) {
        appendText(prng, data, size);
        // Terminated as a string usually is; a multi-string with zeros between its strings.
        if (type == REG_MULTI_SZ)
            for (size_t i = 1; i + 2 < size; ++i)
                if (prng.percent(10)) data[i] = 0;
        if (size > 0 && prng.percent(70)) data[size - 1] = 0;
        if (type == REG_MULTI_SZ && size > 1 && prng.percent(70)) data[size - 2] = 0;
    } else {
        for (size_t i = 0; i < size; ++i) data.push_back(prng.byte());
    }
    data.push_back(prng.percent(50) ? 0 : static_cast<BYTE>(prng.between(1, 255)));
    return data;
}

DWORD drawBufferSize(Prng& prng) {
    switch (prng.below(4)) {
    case 0: return prng.below(9);
    case 1: return prng.below(301);
    case 2: return prng.between(4090, 4100);
    default: return prng.below(140000);
    }
}
