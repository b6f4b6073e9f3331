// Prints how the ANSI code page converts: every UTF-16 unit of the Basic Multilingual Plane to
// bytes (with whether the default character was used), a surrogate pair, every byte alone and
// every pair of bytes that starts with a byte of 0x80 or more and a sample of longer sequences
// to UTF-16 units, each with its
// byte-count query, in the ANSI code page or the one given as argument. The same source runs
// on both targets, so the two maps can be compared.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "os.h"

namespace {

UINT codePage = CP_ACP;

void printBytes(const char* bytes, int count) {
    for (int i = 0; i < count; ++i) std::printf(" %02x", static_cast<unsigned char>(bytes[i]));
}

void printUnits(const WCHAR* units, int count) {
    for (int i = 0; i < count; ++i) std::printf(" %04x", static_cast<unsigned>(units[i]));
}

void wideLine(const WCHAR* source, int length) {
    char bytes[16];
    BOOL usedDefault = FALSE;
    const int needed =
        os::WideCharToMultiByte(codePage, 0, source, length, nullptr, 0, nullptr, nullptr);
    const int written =
        os::WideCharToMultiByte(codePage, 0, source, length, bytes, sizeof bytes, nullptr, nullptr);
    // The default-character flag is refused by UTF-8, which gives 0 then.
    const int flagged = os::WideCharToMultiByte(codePage, 0, source, length, bytes + 8, 8, nullptr,
                                                &usedDefault);
    std::printf("w");
    printUnits(source, length);
    std::printf(" -> %d:", needed);
    printBytes(bytes, written);
    std::printf(" default=%d\n", flagged ? static_cast<int>(usedDefault) : -1);
}

void byteLine(const char* source, int length) {
    WCHAR units[16];
    const int needed = os::MultiByteToWideChar(codePage, 0, source, length, nullptr, 0);
    const int written = os::MultiByteToWideChar(codePage, 0, source, length, units, 16);
    std::printf("b");
    printBytes(source, length);
    std::printf(" -> %d:", needed);
    printUnits(units, written);
    std::printf("\n");
}

// What the registry keeps of string data and names that end in a byte above 0x7F (a lone lead
// byte in a double-byte code page), and of a lead byte before a zero byte, as read back.
void registryLines() {
    HKEY key = nullptr;
    if (os::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Duz64Izu221CodepageMap", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    for (unsigned value = 0x80; value < 0x100; ++value) {
        const char data[4] = {'a', static_cast<char>(value), 1, 0};
        const char zeroAfter[5] = {'a', static_cast<char>(value), 0, 'b', 1};
        for (const char* source : {data, zeroAfter}) {
            os::RegSetValueExA(key, "v", 0, REG_BINARY, nullptr, 0);
            os::RegSetValueExA(key, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(source),
                               source == data ? 2 : 4);
            char out[16];
            DWORD size = sizeof out;
            const LONG status = os::RegQueryValueExA(key, "v", nullptr, nullptr,
                                                     reinterpret_cast<BYTE*>(out), &size);
            std::printf("r%s %02x -> %d:", source == data ? "" : "0", value,
                        static_cast<int>(status));
            printBytes(out, status == ERROR_SUCCESS ? static_cast<int>(size) : 0);
            std::printf("\n");
        }
        const char name[3] = {'n', static_cast<char>(value), 0};
        os::RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(data), 4);
        char found[16];
        DWORD foundSize = sizeof found;
        const LONG status = os::RegEnumValueA(key, 0, found, &foundSize, nullptr, nullptr,
                                              nullptr, nullptr);
        std::printf("n %02x -> %d:", value, static_cast<int>(status));
        printBytes(found, status == ERROR_SUCCESS ? static_cast<int>(foundSize) : 0);
        std::printf("\n");
        os::RegDeleteValueA(key, name);
    }
    os::RegCloseKey(key);
    os::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Duz64Izu221CodepageMap");
}

std::string utf8(unsigned c) {
    std::string out;
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

// Under UTF-8, how the registry folds and orders names: a key for each character of the
// scripts that have cases, created in the order of their numbers (a name that folds to one
// made before opens that key), then every key as enumerated.
void foldLines() {
    WCHAR unit = 0;
    if (os::MultiByteToWideChar(CP_ACP, 0, "\xC3\xA9", 2, &unit, 1) != 1 || unit != 0xE9) return;
    const char parent[] = "Software\\Duz64Izu221CodepageFold";
    HKEY key = nullptr;
    if (os::RegCreateKeyExA(HKEY_CURRENT_USER, parent, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr) != ERROR_SUCCESS)
        return;
    const unsigned ranges[][2] = {{0xC0, 0x58F},    {0x10A0, 0x10FF}, {0x13A0, 0x13FF},
                                  {0x1E00, 0x1FFF}, {0x2100, 0x2184}, {0x24B6, 0x24E9},
                                  {0x2C00, 0x2D2F}, {0xA640, 0xA69F}, {0xA720, 0xA7FF},
                                  {0xAB70, 0xABBF}, {0xFF21, 0xFF5A}};
    for (const auto& range : ranges)
        for (unsigned c = range[0]; c <= range[1]; ++c) {
            HKEY child = nullptr;
            if (os::RegCreateKeyExA(key, utf8(c).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    &child, nullptr) == ERROR_SUCCESS)
                os::RegCloseKey(child);
        }
    char name[16];
    for (DWORD index = 0; os::RegEnumKeyA(key, index, name, sizeof name) == ERROR_SUCCESS;
         ++index) {
        std::printf("k %u:", static_cast<unsigned>(index));
        printBytes(name, static_cast<int>(std::strlen(name)));
        std::printf("\n");
    }
    while (os::RegEnumKeyA(key, 0, name, sizeof name) == ERROR_SUCCESS &&
           os::RegDeleteKeyA(key, name) == ERROR_SUCCESS) {
    }
    os::RegCloseKey(key);
    os::RegDeleteKeyA(HKEY_CURRENT_USER, parent);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) codePage = static_cast<UINT>(std::strtoul(argv[1], nullptr, 10));
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        const WCHAR source = static_cast<WCHAR>(unit);
        wideLine(&source, 1);
    }
    const WCHAR pair[2] = {0xd83d, 0xde00};
    wideLine(pair, 2);
    for (unsigned value = 0; value < 0x100; ++value) {
        const char source = static_cast<char>(value);
        byteLine(&source, 1);
    }
    for (unsigned lead = 0x80; lead < 0x100; ++lead)
        for (unsigned trail = 0; trail < 0x100; ++trail) {
            const char source[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            byteLine(source, 2);
        }
    // Three and four bytes from a sample that holds every kind of byte of a UTF-8 sequence.
    const unsigned char sample[] = {0x00, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f,
                                    0xa0, 0xbf, 0xc0, 0xc3, 0xe1, 0xff};
    const unsigned char leads[] = {0xc3, 0xe0, 0xe1, 0xed, 0xef, 0xf0, 0xf1, 0xf4};
    for (unsigned char lead : leads)
        for (unsigned char second : sample)
            for (unsigned char third : sample) {
                const char source[3] = {static_cast<char>(lead), static_cast<char>(second),
                                        static_cast<char>(third)};
                byteLine(source, 3);
                if (lead < 0xe1) continue;
                for (unsigned char fourth : sample) {
                    const char longer[4] = {source[0], source[1], source[2],
                                            static_cast<char>(fourth)};
                    byteLine(longer, 4);
                }
            }
    registryLines();
    foldLines();
    return 0;
}
