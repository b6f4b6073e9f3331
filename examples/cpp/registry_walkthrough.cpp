// Writes, reads, copies and removes a small key tree with the registry library.
#include <cstdio>
#include <cstring>

#include <Duz64Izu221/registry_lib.h>

namespace {

// App and Copy share one parent key, so the single regDeleteTree at the end covers both.
const char* const root = "HKEY_CURRENT_USER";
const char* const app = "Software\\Duz64Izu221Walkthrough\\App";
const char* const copy = "Software\\Duz64Izu221Walkthrough\\Copy";

// Prints the outcome and lets the walk go on, whatever the status; statusName is asked only for a
// nonzero one.
void show(const char* what, RegStatus status) {
    std::printf("%-44s -> %d (%s)\n", what, status, status == 0 ? "ok" : statusName(status));
}

}  // namespace

int main() {
    char buffer[REG_VALUE_BUFFER_SIZE];

    show("write Greeting = \"Hello, registry\"",
         regSetExpandString(root, app, "Greeting", "Hello, registry", nullptr));
    show("read Greeting", regGetValue(root, app, "Greeting", buffer, nullptr));
    std::printf("%-44s    \"%s\"\n", "", buffer);
    show("read a key that is not there", regGetValue(root, "Software\\NoSuchKey", "x", buffer, nullptr));
    show("an unknown root", regGetValue("HKLM", app, "Greeting", buffer, nullptr));

    // The low byte comes first: 0x90 + 0x1F * 256 = 144 + 7936 = 8080.
    const BYTE port[4] = {0x90, 0x1F, 0, 0};  // 8080, little endian
    show("write Port = 8080 (REG_DWORD)",
         regSetValueOfKind(root, app, "Port", port, VALUE_KIND_NUMBER, 4, 0, nullptr));
    ValueKind kind = -1;
    uint32_t size = 0;
    int32_t expandable = 0;
    show("read Port with its kind",
         regGetValueOfKind(root, app, "Port", buffer, &kind, &size, &expandable, nullptr));
    // The value arrives as raw bytes in a char buffer, which need not be aligned for a uint32_t,
    // so it is copied out; a little-endian machine reads 8080 again.
    uint32_t number = 0;
    std::memcpy(&number, buffer, sizeof number);
    std::printf("%-44s    kind %d, %u bytes, value %u\n", "", kind, size, number);

    show("create App\\Plugins\\Spell", regCreateKey(root, "Software\\Duz64Izu221Walkthrough\\App\\Plugins\\Spell", nullptr));
    int32_t exists = 0;
    // Asks about Plugins, the parent of the Spell key created just before.
    show("does App\\Plugins exist", regKeyExists(root, "Software\\Duz64Izu221Walkthrough\\App\\Plugins", &exists, nullptr));
    std::printf("%-44s    %s\n", "", exists ? "yes" : "no");

    show("copy App to Copy", regCopyTree(root, app, root, copy, nullptr));
    // Null and 0 to begin with, so the loop prints nothing if the call leaves them untouched. The
    // list goes back to the library with its count, after the last name is printed.
    char** names = nullptr;
    int32_t count = 0;
    show("list the value names of Copy", regListValueNames(root, copy, &names, &count, nullptr));
    for (int32_t i = 0; i < count; ++i) std::printf("%-44s    %s\n", "", names[i]);
    regFreeNameList(names, count);

    show("delete Copy's Port", regDeleteValue(root, copy, "Port", nullptr));
    // App still holds its values and the Plugins key, since the delete before this one named Copy.
    show("delete App only if empty (it is not)", regDeleteEmptyKey(root, app, nullptr));
    show("delete the whole walk-through tree",
         regDeleteTree(root, "Software\\Duz64Izu221Walkthrough", nullptr));
    return 0;
}
