// The registry library on the stand-in registry, driven by generated roots, paths, names,
// types and data, now and then with a failure planned in the os layer. After every input no
// registry handle and no heap block of the library may be left, and the registry must still
// work; what the input wrote is removed again, so each input starts from the same registry.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fault_layer.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "registry_lib.h"

namespace {

// Keys and values as "root\path" and "root\path\0name", reached one name at a time through
// handles, so that paths of any length are walked.
constexpr DWORD NAME_SIZE = 16385;

// Records the key itself, then its values, then goes down into each subkey it can open. The sets
// are only added to, so one pair can collect several roots.
void walk(HKEY key, const std::string& path, std::set<std::string>& keys,
          std::set<std::string>& values) {
    keys.insert(path);
    std::vector<char> name(NAME_SIZE);
    for (DWORD i = 0;; ++i) {
        // RegEnumValueA overwrites the length with that of the name it found, so it is set back to
        // the full buffer size before each call.
        DWORD length = NAME_SIZE;
        if (os::RegEnumValueA(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr))
            break;
        // The zero byte keeps values apart from keys: value b of key 0\a is stored as 0\a, a zero
        // byte and b, while subkey b is 0\a\b.
        values.insert(path + '\0' + name.data());
    }
    for (DWORD i = 0; os::RegEnumKeyA(key, i, name.data(), NAME_SIZE) == ERROR_SUCCESS; ++i) {
        HKEY child = nullptr;
        // A subkey that does not open is left out together with everything below it.
        if (os::RegOpenKeyExA(key, name.data(), 0, KEY_READ, &child)) continue;
        walk(child, path + '\\' + name.data(), keys, values);
        os::RegCloseKey(child);
    }
}

// HKEY_CURRENT_USER lies in HKEY_USERS and HKEY_CLASSES_ROOT in HKEY_LOCAL_MACHINE.
const HKEY WALKED_ROOTS[] = {HKEY_LOCAL_MACHINE, HKEY_USERS};

void snapshot(std::set<std::string>& keys, std::set<std::string>& values) {
    // The index of the root is the first part of each path, so a key of HKEY_USERS starts with 1\.
    // restore has to be given the same prefixes.
    for (int r = 0; r < 2; ++r) walk(WALKED_ROOTS[r], std::to_string(r), keys, values);
}

// Removes every key and value below the key that the snapshot does not hold.
void restore(HKEY key, const std::string& path, const std::set<std::string>& keys,
             const std::set<std::string>& values) {
    std::vector<char> name(NAME_SIZE);
    // The index moves on only past a value that stays, because a deletion shifts the later ones
    // down. With a, b and c where b is new, a is kept at 0, b is deleted at 1, and c is then found
    // at 1. A value that cannot be deleted is stepped over too, or the loop would not end.
    for (DWORD i = 0;;) {
        DWORD length = NAME_SIZE;
        if (os::RegEnumValueA(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr))
            break;
        if (values.count(path + '\0' + name.data()) || os::RegDeleteValueA(key, name.data())) ++i;
    }
    for (DWORD i = 0; os::RegEnumKeyA(key, i, name.data(), NAME_SIZE) == ERROR_SUCCESS;) {
        const std::string child = path + '\\' + name.data();
        HKEY opened = nullptr;
        if (os::RegOpenKeyExA(key, name.data(), 0, KEY_ALL_ACCESS, &opened)) {
            ++i;
            continue;
        }
        // Keys from the snapshot are entered as well, since an input may have written below them.
        // The contents go first because RegDeleteKeyA refuses a key that still has subkeys.
        restore(opened, child, keys, values);
        os::RegCloseKey(opened);
        if (keys.count(child) || os::RegDeleteKeyA(key, name.data())) ++i;
    }
}

// Filled once by LLVMFuzzerInitialize and only read afterwards.
std::set<std::string> initialKeys, initialValues;

std::string drawRoot(FuzzInput& in) {
    static const char* const roots[] = {"HKEY_CURRENT_USER", "hkey_current_user", "HKEY_LOCAL_MACHINE",
                                        "HKEY_USERS", "HKEY_CLASSES_ROOT", "HKLM", "",
                                        "HKEY_CURRENT_USER ", "HKEY_CURRENT_CONFIG"};
    // Nine picks of twelve take a listed name, among them other spellings, an empty one and one
    // with a trailing space; the other three take raw bytes.
    const uint32_t pick = in.below(12);
    if (pick < 9) return roots[pick];
    return in.bytes(24);
}

std::string drawPath(FuzzInput& in) {
    // Twelve of sixteen draws stay below one common key, so that separate steps of an input have a
    // chance to meet on the same keys.
    switch (in.below(16)) {
    case 0: return std::string(in.below(100001), '\\');
    case 1: return std::string(in.below(2000), 'k');
    case 2: return in.bytes(300);
    case 3: return "";
    default: return "Software\\Duz64Izu221Fuzz\\" + in.bytes(40);
    }
}

std::string drawName(FuzzInput& in) {
    // Lengths in pairs around 255, 1023 and 16383 characters. The longest, 16384, still fits
    // NAME_SIZE with its terminator, so walk and restore can read such a name back.
    static const size_t longNames[] = {255, 256, 1023, 1024, 16383, 16384};
    if (in.below(16) == 0) return std::string(longNames[in.below(6)], 'v');
    return in.bytes(30);
}

const char* drawMachine(FuzzInput& in) {
    static const char* const machines[] = {"", "no-such-host.invalid"};
    // Six draws of eight give null, the value checkUsable also passes; the other two give an empty
    // name and a host that cannot resolve.
    const uint32_t pick = in.below(8);
    return pick < 2 ? machines[pick] : nullptr;
}

// Data of the size asked with one byte more behind it, as a string write may look at it.
std::vector<BYTE> drawData(FuzzInput& in) {
    std::string bytes = in.below(32) == 0 ? std::string(in.below(9000), 'd') : in.bytes(300);
    std::vector<BYTE> data(bytes.begin(), bytes.end());
    // Thanks to this byte the vector is not empty, so data.size() - 1 is a valid length even when
    // nothing was drawn.
    data.push_back(in.byte());
    return data;
}

// The library's own results: a value buffer of exactly its size, so that ASan sees a byte
// written past it.
char* valueBuffer() { return static_cast<char*>(std::malloc(REG_VALUE_BUFFER_SIZE)); }

// The 1 and -7 are what performOne puts into the outputs before the call. The two statuses named
// here must leave them untouched; after every other status, failures included, the outputs go to
// regFreeNameList.
void freeList(RegStatus status, char** names, int32_t count) {
    if (status == REG_STATUS_INVALID_KEY || status == REG_STATUS_NODE_UNREACHABLE)
        check(names == reinterpret_cast<char**>(1) && count == -7, "a refused listing leaves its outputs");
    else
        regFreeNameList(names, count);
}

void planFailure(FuzzInput& in) {
    static const int calls[] = {DUZ_RegConnectRegistryA, DUZ_RegOpenKeyExA, DUZ_RegCreateKeyExA,
                                DUZ_RegQueryValueExA,    DUZ_RegSetValueExA, DUZ_RegEnumKeyA,
                                DUZ_RegEnumValueA,       DUZ_RegDeleteKeyA,  DUZ_RegDeleteValueA,
                                DUZ_RegCloseKey,         DUZ_malloc};
    static const int32_t codes[] = {2, 3, 5, 6, 8, 19, 32, 33, 87, 234, 259, 1018, 1314};
    // The bounds 11 and 13 are the lengths of the two tables and must change with them. The
    // failure hits the first to eighth coming call of the function and stays planned through later
    // steps until duzFaultReset.
    duzFaultFail(calls[in.below(11)], static_cast<int>(in.below(8)) + 1, codes[in.below(13)],
                 static_cast<int>(in.below(2)));
}

// Draws the arguments, then one of twenty operations. Most results are ignored, since a call may
// rightly fail on such input; leaks are looked for once all steps are done. If the input runs out
// midway the remaining draws are 0: after the root alone, that means an empty path, an empty
// machine name and case 0.
void performOne(FuzzInput& in) {
    const std::string root = drawRoot(in);
    const std::string path = drawPath(in);
    const char* machine = drawMachine(in);
    switch (in.below(20)) {
    case 0: {
        HKEY key = reinterpret_cast<HKEY>(1);
        // A resolved root is passed on to regCloseAndMap with its machine, so that a handle
        // obtained by connecting does not stay open.
        if (regResolveRoot(root.c_str(), &key, machine) == REG_STATUS_OK)
            regCloseAndMap(nullptr, ERROR_SUCCESS, machine, key);
        break;
    }
    case 1: {
        // Covers -1 to 65534, so a negative result is mapped as well.
        const auto windowsResult = static_cast<LONG>(in.below(65536)) - 1;
        check(statusName(regMapStatus(windowsResult)) != nullptr, "every status has a name");
        SECURITY_ATTRIBUTES attributes;
        SECURITY_DESCRIPTOR descriptor;
        regInitSecurityAttributes(&attributes, &descriptor);
        break;
    }
    case 2: {
        const std::string name = drawName(in), text = in.bytes(5000);
        regSetExpandString(root.c_str(), path.c_str(), name.c_str(), text.c_str(), machine);
        break;
    }
    case 3: {
        const std::string name = drawName(in);
        char* buffer = valueBuffer();
        regGetValue(root.c_str(), path.c_str(), name.c_str(), buffer, machine);
        std::free(buffer);
        break;
    }
    case 4: regDeleteEmptyKey(root.c_str(), path.c_str(), machine); break;
    case 5: regDeleteKey(root.c_str(), path.c_str(), machine); break;
    case 6: regCreateKey(root.c_str(), path.c_str(), machine); break;
    case 7: {
        int32_t exists = 7;
        regKeyExists(root.c_str(), path.c_str(), &exists, machine);
        break;
    }
    case 8:
    case 9: {
        const std::string name = drawName(in);
        const std::vector<BYTE> data = drawData(in);
        // One draw in fourteen gives 0xffffffff, which becomes -1; the others give 0 to 12, one
        // past REG_QWORD.
        const auto type = static_cast<int32_t>(in.below(14) == 13 ? 0xffffffffu : in.below(13));
        regSetValueBytes(root.c_str(), path.c_str(), name.c_str(), data.data(),
                         static_cast<int32_t>(data.size() - 1), type, machine);
        break;
    }
    case 10: {
        const std::string name = drawName(in);
        std::vector<BYTE> data = drawData(in);
        data.back() = 0;  // a string kind reads up to the first zero byte
        // Gives -1 to 3, so a negative kind is tried too.
        const auto kind = static_cast<ValueKind>(in.below(5)) - 1;
        // The size is at most data.size() - 1, so the zero byte set above is not counted in it.
        // data holds at least one byte, which keeps the argument of below from being 0.
        regSetValueOfKind(root.c_str(), path.c_str(), name.c_str(), data.data(), kind,
                          static_cast<int32_t>(in.below(static_cast<uint32_t>(data.size()))),
                          static_cast<int32_t>(in.below(2)), machine);
        break;
    }
    case 11: {
        const std::string name = drawName(in);
        regDeleteValue(root.c_str(), path.c_str(), name.c_str(), machine);
        break;
    }
    case 12: {
        const std::string name = drawName(in);
        char* buffer = valueBuffer();
        ValueKind kind = 7;
        uint32_t count = 7;
        int32_t expandable = 7;
        regGetValueOfKind(root.c_str(), path.c_str(), name.c_str(), buffer, &kind, &count,
                          &expandable, machine);
        std::free(buffer);
        break;
    }
    case 13:
    case 14: {
        // Marker values that freeList compares with when the listing is refused.
        char** names = reinterpret_cast<char**>(1);
        int32_t count = -7;
        const RegStatus status = in.below(2)
            ? regListSubKeys(root.c_str(), path.c_str(), &names, &count, machine)
            : regListValueNames(root.c_str(), path.c_str(), &names, &count, machine);
        freeList(status, names, count);
        break;
    }
    case 15: regDeleteTree(root.c_str(), path.c_str(), machine); break;
    case 16:
    case 17:
    case 18: {
        // Drawn independently of the source, so the two trees may coincide or lie one inside the
        // other.
        const std::string destRoot = drawRoot(in);
        const std::string destPath = drawPath(in);
        if (in.below(3))
            regCopyTree(root.c_str(), path.c_str(), destRoot.c_str(), destPath.c_str(), machine);
        else
            regReplaceTree(root.c_str(), path.c_str(), destRoot.c_str(), destPath.c_str(), machine);
        break;
    }
    default: planFailure(in); break;
    }
}

// The registry still takes and gives back a value, and lets it go again.
void checkUsable() {
    const char* root = "HKEY_CURRENT_USER";
    const char* path = "Software\\Duz64Izu221FuzzProbe";
    const BYTE data[] = {1, 2, 3, 4, 0};
    // Four of the five bytes are passed. The count read back must be 4, and since it starts as 7,
    // a call that leaves it unset fails the check.
    check(regSetValueBytes(root, path, "probe", data, 4, REG_BINARY, nullptr) == 0, "a value is written");
    char* buffer = valueBuffer();
    ValueKind kind = 7;
    uint32_t count = 7;
    int32_t expandable = 7;
    check(regGetValueOfKind(root, path, "probe", buffer, &kind, &count, &expandable, nullptr) == 0 &&
              count == 4 && std::memcmp(buffer, data, 4) == 0,
          "the value is read back whole");
    std::free(buffer);
    // The probe key is not in the snapshot, so it has to go again before the next input.
    check(regDeleteTree(root, path, nullptr) == 0, "the key is deleted");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libFuzzer calls this once before the first input, so the snapshot shows the registry before
    // any generated write.
    snapshot(initialKeys, initialValues);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    duzFaultReset();
    // At most 24 operations, fewer when the input is used up; each one takes at least a byte, so
    // the loop moves on.
    for (int step = 0; step < 24 && !in.empty(); ++step) performOne(in);
    // Drops failures still planned, which would otherwise hit restore and checkUsable. Tracked
    // handles and blocks survive the reset, so the two checks below still see what the steps left
    // behind.
    duzFaultReset();
    check(duzFaultOpenHandles() == 0, "every registry handle is closed");
    check(duzFaultOpenAllocations() == 0, "every heap block is freed");
    // Runs after the leak checks, so they count only what the steps left. The prefixes must equal
    // those of snapshot; otherwise no path would match and restore would delete the initial keys
    // as well.
    for (int r = 0; r < 2; ++r) restore(WALKED_ROOTS[r], std::to_string(r), initialKeys, initialValues);
    checkUsable();
    // Also covers the handles that restore opened.
    check(duzFaultOpenHandles() == 0, "the check closes its handles");
    return 0;
}
