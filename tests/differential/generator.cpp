#include "generator.h"

namespace {

// Characters of names: ASCII, and the bytes of code page 1252 on which Wine and the stand-in
// agree. Wine compares names after converting them to UTF-16 and folds the case of every
// letter; the stand-in folds ASCII letters only and orders other bytes by value. So names hold
// the capital letters 0xc0 to 0xde (no small ones, which would name the same key as a capital
// in Wine and another one here) and the signs 0xa1 to 0xbf, but not the micro sign 0xb5 (whose
// capital is Greek), the signs 0xd7 and 0xdf among the letters (their order against a folded
// letter differs), nor 0x80 to 0x9f (whose UTF-16 order differs from their byte order).
const char NAME_ASCII[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_.,;~!#$%&'()+=@[]^`{}";

char drawNameChar(Prng& prng) {
    if (prng.percent(85)) return NAME_ASCII[prng.below(sizeof NAME_ASCII - 1)];
    uint32_t c = prng.between(0xa1, 0xde);
    if (c == 0xb5 || c == 0xd7) c = 0xc0;
    return static_cast<char>(c);
}

std::string drawName(Prng& prng, uint32_t length) {
    std::string name;
    for (uint32_t i = 0; i < length; ++i) name += drawNameChar(prng);
    return name;
}

// A text of name characters, as string data usually holds.
void appendText(Prng& prng, std::vector<BYTE>& data, size_t size) {
    while (data.size() < size) data.push_back(static_cast<BYTE>(drawNameChar(prng)));
}

}  // namespace

NamePool drawNamePool(Prng& prng) {
    NamePool pool;
    for (int i = 0; i < 10; ++i) pool.keys.push_back(drawName(prng, prng.between(1, 10)));
    // The longest key name the registry allows.
    pool.keys.push_back(std::string(255, 'L'));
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
    std::string out = name;
    for (char& c : out) {
        if (!prng.percent(30)) continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string drawRelativePath(Prng& prng, const NamePool& names) {
    const uint32_t r = prng.below(100);
    const uint32_t depth = r < 10 ? 0 : r < 50 ? 1 : r < 85 ? 2 : 3;
    std::string path;
    for (uint32_t i = 0; i < depth; ++i) {
        // Mostly the first few names, so that paths meet; the long ones rarely.
        const uint32_t pick = prng.percent(97) ? prng.below(6) : prng.below(11);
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
