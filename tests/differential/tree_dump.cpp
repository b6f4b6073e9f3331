#include "run.h"

namespace {

// Large enough for the longest value name the registry stores, and for any key name.
constexpr DWORD NAME_BUFFER_SIZE = 16385;

void dumpValues(Run& run, HKEY key, const std::string& relative) {
    std::vector<char> name(NAME_BUFFER_SIZE);
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = NAME_BUFFER_SIZE;
        DWORD size = 0;
        const LONG listed =
            os::RegEnumValueA(key, i, name.data(), &nameSize, nullptr, nullptr, nullptr, &size);
        run.out.begin(run.index, "dumpValue");
        run.out.text("key", relative);
        run.out.number("index", i);
        run.out.number("rc", listed);
        if (listed != ERROR_SUCCESS) {
            run.out.end();
            return;
        }
        run.out.text("name", name.data());
        run.out.number("nameSize", nameSize);
        std::vector<BYTE> data(size);
        DWORD type = OUTPUT_SENTINEL;
        DWORD read = size;
        run.out.number("query", os::RegQueryValueExA(key, name.data(), nullptr, &type, data.data(), &read));
        run.out.number("type", type);
        run.out.number("size", read);
        run.out.hex("data", data.data(), read <= size ? read : size);
        run.out.end();
    }
}

// Shows the key that the name gives below the parent and then, one name at a time, everything
// below it: opening each key by its own name reaches keys whose whole path is longer than an
// open by path takes.
void dumpKey(Run& run, HKEY parent, const std::string& name, const std::string& relative) {
    HKEY key = nullptr;
    const LONG opened = os::RegOpenKeyExA(parent, name.c_str(), 0, KEY_READ, &key);
    run.out.begin(run.index, "dumpKey");
    run.out.text("key", relative);
    run.out.number("rc", opened);
    run.out.end();
    if (opened != ERROR_SUCCESS) return;
    dumpValues(run, key, relative);
    std::vector<char> child(NAME_BUFFER_SIZE);
    DWORD i = 0;
    LONG listed;
    while ((listed = os::RegEnumKeyA(key, i, child.data(), NAME_BUFFER_SIZE)) == ERROR_SUCCESS) {
        dumpKey(run, key, child.data(), relative.empty() ? child.data() : relative + "\\" + child.data());
        ++i;
    }
    run.out.begin(run.index, "dumpSubKeys");
    run.out.text("key", relative);
    run.out.number("count", i);
    run.out.number("rc", listed);
    run.out.number("close", os::RegCloseKey(key));
    run.out.end();
}

}  // namespace

void dumpTree(Run& run) { dumpKey(run, HKEY_CURRENT_USER, run.base, ""); }

bool removeTree(HKEY parent, const std::string& name) {
    HKEY key = nullptr;
    if (os::RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    std::vector<char> child(NAME_BUFFER_SIZE);
    // Always the first subkey: each one removed moves the others up.
    while (os::RegEnumKeyA(key, 0, child.data(), NAME_BUFFER_SIZE) == ERROR_SUCCESS)
        if (!removeTree(key, child.data())) break;
    os::RegCloseKey(key);
    return os::RegDeleteKeyA(parent, name.c_str()) == ERROR_SUCCESS;
}
