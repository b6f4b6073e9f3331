// A save of the stand-in's registry, filled from any input through the ANSI functions (key
// and value names of any bytes, any type, any data), loads back whole and saves again to the
// same bytes. It runs in code page 932 unless DUZ64IZU221_CODEPAGE names another, so trail
// bytes 0x5C, lone lead bytes and bytes that are no character reach the names.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "os.h"
#include "reg_file_support.h"

namespace {

const char FUZZ_KEY[] = "Software\\Duz64Izu221FuzzSave";

bool load(const char* name, const std::vector<BYTE>& bytes) {
    return loadBytesIntoStore(name, bytes.data(), bytes.size());
}

// Removes the fuzzing key through the loader, which reaches every name.
void wipe() {
    const std::string text = std::string("REGEDIT4\r\n[-HKEY_CURRENT_USER\\") + FUZZ_KEY + "]\r\n";
    check(load("wipe.reg", std::vector<BYTE>(text.begin(), text.end())), "the wipe loads");
}

// A name of bytes without a zero, which would end it.
std::string nameOf(FuzzInput& in) {
    std::string name = in.bytes(12);
    for (char& c : name)
        if (c == 0) c = '\x81';
    return name;
}

void fill(FuzzInput& in) {
    HKEY top = nullptr;
    check(os::RegCreateKeyExA(HKEY_CURRENT_USER, FUZZ_KEY, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &top, nullptr) == ERROR_SUCCESS,
          "the fuzzing key is made");
    for (int step = 0; step < 16 && !in.empty(); ++step) {
        HKEY key = nullptr;
        if (os::RegCreateKeyExA(top, nameOf(in).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr) != ERROR_SUCCESS)
            continue;
        const std::string name = nameOf(in);
        const DWORD type = in.below(13);
        std::string data = in.bytes(24);
        data.push_back('\x55');  // no terminator behind the data's count
        os::RegSetValueExA(in.below(2) ? key : top, name.c_str(), 0, type,
                           reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size() - 1));
        os::RegCloseKey(key);
    }
    os::RegCloseKey(top);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("DUZ64IZU221_CODEPAGE", "932", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    wipe();
    fill(in);
    const std::vector<BYTE> saved = regFileOfStore();
    wipe();
    check(load("saved.reg", saved), "a save loads back");
    check(regFileOfStore() == saved, "a save loads back to the same registry, which saves the same");
    wipe();
    return 0;
}
