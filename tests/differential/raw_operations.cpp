#include "run.h"

namespace {

// The key a value operation works on: a key held in a slot, or else one opened for this
// operation alone.
struct TargetKey {
    // Null when no key could be opened; the caller then skips both its registry call and release.
    HKEY key = nullptr;
    // True when acquire opened the key itself, so release must close it; a key from a slot stays
    // open.
    bool temporary = false;
};

// With four slots this draws 0 to 4: 0 to 3 take that slot's key if it holds one, while 4, or an
// empty slot, opens a drawn path below the run's key. A failed open is logged and gives a null
// key, after which the caller only ends its line.
TargetKey acquire(Run& run) {
    const uint32_t slot = run.prng.below(SLOT_COUNT + 1);
    if (slot < SLOT_COUNT && run.slots[slot]) {
        run.out.number("slot", slot);
        return {run.slots[slot], false};
    }
    const std::string relative = drawRelativePath(run.prng, run.names);
    run.out.text("path", relative);
    HKEY key = nullptr;
    const LONG opened = os::RegOpenKeyExA(HKEY_CURRENT_USER, fullPath(run, relative).c_str(), 0,
                                          KEY_ALL_ACCESS, &key);
    run.out.number("open", opened);
    if (opened != ERROR_SUCCESS) return {};
    return {key, true};
}

// Must come before the line is ended, since the result of the close belongs to it.
void release(Run& run, const TargetKey& target) {
    if (target.temporary) run.out.number("close", os::RegCloseKey(target.key));
}

// The parent of a key operation and the path below it: a slot's key and a relative path, or
// HKEY_CURRENT_USER and the full path. Now and then a leading backslash, which is refused.
HKEY drawParent(Run& run, std::string& path) {
    // The path is drawn whether or not the slot holds a key, so both branches use up the same
    // draws. The returned parent is borrowed and needs no release.
    const uint32_t slot = run.prng.below(SLOT_COUNT + 1);
    const std::string relative = drawRelativePath(run.prng, run.names);
    HKEY parent = HKEY_CURRENT_USER;
    if (slot < SLOT_COUNT && run.slots[slot]) {
        run.out.number("slot", slot);
        parent = run.slots[slot];
        path = relative;
    } else {
        path = fullPath(run, relative);
    }
    if (run.prng.percent(3)) path = "\\" + path;
    run.out.text("path", path);
    return parent;
}

// Runs after the registry call, because the parent used there may be the very key this slot holds,
// and closing it earlier would hand that call a closed handle. The old key is closed even when the
// new call failed; the slot is then left empty, so its previous key is never used again.
void storeInSlot(Run& run, uint32_t slot, LONG result, HKEY key) {
    if (run.slots[slot]) run.out.number("closedOld", os::RegCloseKey(run.slots[slot]));
    run.slots[slot] = result == ERROR_SUCCESS ? key : nullptr;
}

// A value name of the pool, now and then a null one, shown.
const char* drawNullableValueName(Run& run, std::string& name) {
    const char* drawn = nullptr;
    if (!run.prng.percent(5)) {
        name = drawValueName(run.prng, run.names);
        drawn = name.c_str();
    }
    run.out.text("name", drawn);
    return drawn;
}

// Begins the operation's record and, when the key it works on can be had, takes the step on
// that key and lets it go.
template <class Step>
void onTargetKey(Run& run, const char* routineName, Step step) {
    run.out.begin(run.index, routineName);
    const TargetKey target = acquire(run);
    if (target.key) {
        step(target.key);
        release(run, target);
    }
    run.out.end();
}

// A name or data buffer after a read. After ERROR_MORE_DATA their contents are undefined:
// Windows versions differ, Wine writes the data when only the name did not fit, the stand-in
// a shortened name. So then only the guard bytes behind the capacity are shown: nothing may
// be written there.
void showBuffer(Run& run, const char* label, LONG result, const std::vector<BYTE>& buffer,
                DWORD capacity) {
    // The buffer holds GUARD_SIZE bytes more than the capacity: with a capacity of 4 it has 20,
    // and the guard shown is bytes 4 to 19.
    if (result == ERROR_MORE_DATA)
        run.out.hex((std::string(label) + "Guard").c_str(), buffer.data() + capacity,
                    buffer.size() - capacity);
    else
        run.out.hex(label, buffer.data(), buffer.size());
}

// Begins the operation's record, draws the slot it opens a key into and the parent and path of
// that key, and keeps what the step opened (which shows its result) in the slot.
template <class Open>
void openIntoSlot(Run& run, const char* routineName, Open open) {
    run.out.begin(run.index, routineName);
    const uint32_t slot = run.prng.below(SLOT_COUNT);
    run.out.number("into", slot);
    std::string path;
    const HKEY parent = drawParent(run, path);
    HKEY key = nullptr;
    const LONG result = open(parent, path, &key);
    storeInSlot(run, slot, result, key);
    run.out.end();
}

}  // namespace

void rawCreateKey(Run& run) {
    openIntoSlot(run, "RegCreateKeyExA", [&](HKEY parent, const std::string& path, HKEY* key) {
        static char keyClass[] = "Cls\xc9x";
        static char emptyClass[] = "";
        char* classes[] = {nullptr, emptyClass, keyClass};
        char* chosenClass = classes[run.prng.below(3)];
        run.out.text("class", chosenClass);
        DWORD disposition = OUTPUT_SENTINEL;
        const LONG result = os::RegCreateKeyExA(parent, path.c_str(), 0, chosenClass, 0,
                                                KEY_ALL_ACCESS, nullptr, key, &disposition);
        run.out.number("rc", result);
        run.out.number("disposition", disposition);
        return result;
    });
}

void rawOpenKey(Run& run) {
    openIntoSlot(run, "RegOpenKeyExA", [&](HKEY parent, const std::string& path, HKEY* key) {
        const REGSAM access = run.prng.percent(90) ? KEY_ALL_ACCESS : KEY_READ;
        run.out.number("access", access);
        const LONG result = os::RegOpenKeyExA(parent, path.c_str(), 0, access, key);
        run.out.number("rc", result);
        return result;
    });
}

void rawCloseKey(Run& run) {
    run.out.begin(run.index, "RegCloseKey");
    if (run.prng.percent(10)) {
        run.out.text("key", "HKEY_CURRENT_USER");
        run.out.number("rc", os::RegCloseKey(HKEY_CURRENT_USER));
    } else {
        const uint32_t slot = run.prng.below(SLOT_COUNT);
        run.out.number("slot", slot);
        // The slot may be empty; a null handle is then passed and its result recorded.
        run.out.number("rc", os::RegCloseKey(run.slots[slot]));
        // Emptied whatever the result, so that no later operation uses or closes this handle
        // again.
        run.slots[slot] = nullptr;
    }
    run.out.end();
}

void rawSetValue(Run& run) {
    onTargetKey(run, "RegSetValueExA", [&](HKEY key) {
        std::string name;
        const char* namePointer = drawNullableValueName(run, name);
        const DWORD type = drawType(run.prng);
        const std::vector<BYTE> data = drawData(run.prng, type);
        const DWORD size = static_cast<DWORD>(data.size() - 1);
        const bool nullData = size == 0 && run.prng.percent(20);
        run.out.number("type", type);
        run.out.number("size", size);
        run.out.number("next", data[size]);
        run.out.number("nullData", nullData);
        run.out.number("rc", os::RegSetValueExA(key, namePointer, 0, type,
                                                nullData ? nullptr : data.data(), size));
    });
}

void rawQueryValue(Run& run) {
    onTargetKey(run, "RegQueryValueExA", [&](HKEY key) {
        std::string name;
        const char* namePointer = drawNullableValueName(run, name);
        // Data and size, size alone, neither, or (rarely) data without a size.
        const uint32_t mode = run.prng.below(100);
        const bool withData = mode < 70 || mode == 99;
        const bool withSize = mode < 95;
        const bool withType = run.prng.percent(85);
        const DWORD capacity = withData ? drawBufferSize(run.prng) : 0;
        std::vector<BYTE> buffer = guardedBuffer(capacity);
        DWORD type = OUTPUT_SENTINEL;
        DWORD size = withData ? capacity : OUTPUT_SENTINEL;
        run.out.number("withData", withData);
        run.out.number("withSize", withSize);
        run.out.number("capacity", capacity);
        const LONG result = os::RegQueryValueExA(key, namePointer, nullptr,
                                                 withType ? &type : nullptr,
                                                 withData ? buffer.data() : nullptr,
                                                 withSize ? &size : nullptr);
        run.out.number("rc", result);
        run.out.number("type", type);
        run.out.number("size", size);
        if (withData) showBuffer(run, "data", result, buffer, capacity);
    });
}

void rawEnumKey(Run& run) {
    onTargetKey(run, "RegEnumKeyA", [&](HKEY key) {
        static const DWORD sizes[] = {0, 1, 2, 4, 8, 16, 64, 256, 257, 1024};
        const DWORD index = run.prng.below(12);
        const DWORD size = sizes[run.prng.below(sizeof sizes / sizeof sizes[0])];
        std::vector<BYTE> buffer = guardedBuffer(size);
        run.out.number("index", index);
        run.out.number("size", size);
        run.out.number("rc", os::RegEnumKeyA(key, index, reinterpret_cast<char*>(buffer.data()),
                                             size));
        run.out.hex("name", buffer.data(), buffer.size());
    });
}

void rawEnumValue(Run& run) {
    onTargetKey(run, "RegEnumValueA", [&](HKEY key) {
        static const DWORD nameSizes[] = {0, 1, 2, 4, 8, 16, 64, 256, 1024, 16383, 16384, 16385};
        const DWORD index = run.prng.below(12);
        const DWORD nameCapacity = nameSizes[run.prng.below(sizeof nameSizes / sizeof nameSizes[0])];
        // Data and size, size alone, or neither.
        const uint32_t mode = run.prng.below(3);
        const bool withType = run.prng.percent(85);
        const DWORD capacity = mode == 0 ? drawBufferSize(run.prng) : 0;
        std::vector<BYTE> name = guardedBuffer(nameCapacity);
        std::vector<BYTE> data = guardedBuffer(capacity);
        DWORD nameSize = nameCapacity;
        DWORD type = OUTPUT_SENTINEL;
        DWORD dataSize = mode == 0 ? capacity : OUTPUT_SENTINEL;
        run.out.number("index", index);
        run.out.number("nameCapacity", nameCapacity);
        run.out.number("mode", mode);
        run.out.number("capacity", capacity);
        const LONG result = os::RegEnumValueA(key, index, reinterpret_cast<char*>(name.data()),
                                              &nameSize, nullptr, withType ? &type : nullptr,
                                              mode == 0 ? data.data() : nullptr,
                                              mode < 2 ? &dataSize : nullptr);
        run.out.number("rc", result);
        run.out.number("nameSize", nameSize);
        showBuffer(run, "name", result, name, nameCapacity);
        run.out.number("type", type);
        run.out.number("dataSize", dataSize);
        if (mode == 0) showBuffer(run, "data", result, data, capacity);
    });
}

void rawDeleteKey(Run& run) {
    run.out.begin(run.index, "RegDeleteKeyA");
    std::string path;
    const HKEY parent = drawParent(run, path);
    // No slot is cleared here, so a slot can go on holding a key that this call deletes, and later
    // operations then use that handle.
    run.out.number("rc", os::RegDeleteKeyA(parent, path.c_str()));
    run.out.end();
}

void rawDeleteValue(Run& run) {
    onTargetKey(run, "RegDeleteValueA", [&](HKEY key) {
        std::string name;
        const char* namePointer = drawNullableValueName(run, name);
        run.out.number("rc", os::RegDeleteValueA(key, namePointer));
    });
}
