#include <cstring>

#include "registry_lib.h"
#include "run.h"

namespace {

// What regListSubKeys allocates for every subkey name.
constexpr size_t SUBKEY_NAME_BYTES = 1025;

// "HKEY_CURRENT_USER" in any mixture of cases, which the library accepts; rarely a name it
// refuses.
std::string drawRoot(Run& run) {
    // Each refused spelling comes up about once in a hundred draws: two in a hundred pass the
    // first test, and half of those go each way.
    if (run.prng.percent(2)) return run.prng.percent(50) ? "HKEY_CURRENT_USER " : "HKCU";
    return recase(run.prng, "HKEY_CURRENT_USER");
}

// Root and full path of a key below the run's key, shown in the transcript.
void drawKey(Run& run, std::string& root, std::string& path, const char* label) {
    // The root is drawn before the path, and both are written out before the caller draws anything
    // else. About one draw in ten gives an empty relative path, so an operation can be aimed at
    // the run's own key.
    root = drawRoot(run);
    path = fullPath(run, drawRelativePath(run.prng, run.names));
    run.out.text(label, root);
    run.out.text("path", path);
}

// The name arguments of the library are never null; a value name of the pool.
std::string drawName(Run& run) {
    // Once in a hundred draws this is one of the pool's long names, of 1023, 1024, 16383 or 16384
    // bytes, so the library must cope with names longer than its listing buffer.
    std::string name = drawValueName(run.prng, run.names);
    run.out.text("name", name);
    return name;
}

// Takes over the list: it is freed here whatever the status, so callers must not touch names
// afterwards. A null list or a count of zero or less prints no entries.
void showList(Run& run, RegStatus status, char** names, int32_t count, bool subKeys) {
    run.out.number("rc", status);
    run.out.number("count", count);
    for (int32_t i = 0; names && i < count; ++i) {
        run.out.text("entry", names[i]);
        if (subKeys && names[i]) {
            // Checks that the rest of the allocation is zero, terminator included: for "abc" it
            // reads bytes 3 to 1024. It relies on the full 1025 bytes being there, hence the
            // subKeys test.
            bool zeroTail = true;
            for (size_t k = std::strlen(names[i]); k < SUBKEY_NAME_BYTES; ++k)
                zeroTail = zeroTail && names[i][k] == 0;
            run.out.number("zeroTail", zeroTail);
        }
    }
    regFreeNameList(names, count);
}

// A routine of one key, and one of two, that gives nothing but its status.
using OneKeyRoutine = RegStatus (*)(const char* root, const char* path, const char* machine);
using TwoKeyRoutine = RegStatus (*)(const char* sourceRoot, const char* sourcePath,
                                    const char* destRoot, const char* destPath,
                                    const char* machine);
using ListRoutine = RegStatus (*)(const char* root, const char* path, char*** names,
                                  int32_t* count, const char* machine);

// Begins the operation's record, draws the key it works on and takes the step on it.
template <class Step>
void onDrawnKey(Run& run, const char* routineName, Step step) {
    run.out.begin(run.index, routineName);
    std::string root, path;
    drawKey(run, root, path, "root");
    step(root.c_str(), path.c_str());
    run.out.end();
}

void onOneKey(Run& run, const char* routineName, OneKeyRoutine routine) {
    onDrawnKey(run, routineName, [&](const char* root, const char* path) {
        run.out.number("rc", routine(root, path, nullptr));
    });
}

void onTwoKeys(Run& run, const char* routineName, TwoKeyRoutine routine) {
    run.out.begin(run.index, routineName);
    std::string sourceRoot, sourcePath, destRoot, destPath;
    drawKey(run, sourceRoot, sourcePath, "from");
    drawKey(run, destRoot, destPath, "to");
    run.out.number("rc", routine(sourceRoot.c_str(), sourcePath.c_str(), destRoot.c_str(),
                                 destPath.c_str(), nullptr));
    run.out.end();
}

void listNames(Run& run, const char* routineName, ListRoutine routine, bool subKeys) {
    onDrawnKey(run, routineName, [&](const char* root, const char* path) {
        char** names = nullptr;
        int32_t count = -7;
        const RegStatus status = routine(root, path, &names, &count, nullptr);
        showList(run, status, names, count, subKeys);
    });
}

}  // namespace

void libSetValueBytes(Run& run) {
    onDrawnKey(run, "regSetValueBytes", [&](const char* root, const char* path) {
        const std::string name = drawName(run);
        const DWORD type = drawType(run.prng);
        const std::vector<BYTE> data = drawData(run.prng, type);
        const int32_t size = static_cast<int32_t>(data.size() - 1);
        run.out.number("type", type);
        run.out.number("size", size);
        run.out.number("next", data.back());
        run.out.number("rc", regSetValueBytes(root, path, name.c_str(), data.data(),
                                              size, static_cast<int32_t>(type), nullptr));
    });
}

void libSetValueOfKind(Run& run) {
    onDrawnKey(run, "regSetValueOfKind", [&](const char* root, const char* path) {
        const std::string name = drawName(run);
        static const ValueKind kinds[] = {VALUE_KIND_STRING, VALUE_KIND_STRING, VALUE_KIND_NUMBER,
                                          VALUE_KIND_MULTI_STRING, 5, -1};
        const ValueKind kind = kinds[run.prng.below(sizeof kinds / sizeof kinds[0])];
        static const DWORD types[] = {REG_SZ,       REG_SZ,     REG_DWORD,
                                      REG_MULTI_SZ, REG_BINARY, REG_BINARY};
        std::vector<BYTE> data = drawData(run.prng, types[run.prng.below(6)]);
        // A string is read up to its first zero byte: the vector ends in one.
        if (kind == VALUE_KIND_STRING) data.back() = 0;
        const int32_t size = static_cast<int32_t>(data.size() - 1);
        const int32_t expandable = static_cast<int32_t>(run.prng.below(2));
        run.out.number("kind", kind);
        run.out.number("size", size);
        run.out.number("expandable", expandable);
        run.out.number("rc", regSetValueOfKind(root, path, name.c_str(), data.data(),
                                               kind, size, expandable, nullptr));
    });
}

void libSetExpandString(Run& run) {
    onDrawnKey(run, "regSetExpandString", [&](const char* root, const char* path) {
        const std::string name = drawName(run);
        std::vector<BYTE> data = drawData(run.prng, REG_SZ);
        data.back() = 0;
        const char* text = reinterpret_cast<const char*>(data.data());
        run.out.number("length", static_cast<int64_t>(std::strlen(text)));
        run.out.number("rc", regSetExpandString(root, path, name.c_str(), text, nullptr));
    });
}

void libGetValue(Run& run) {
    onDrawnKey(run, "regGetValue", [&](const char* root, const char* path) {
        const std::string name = drawName(run);
        std::vector<BYTE> buffer = guardedBuffer(REG_VALUE_BUFFER_SIZE);
        run.out.number("rc", regGetValue(root, path, name.c_str(),
                                         reinterpret_cast<char*>(buffer.data()), nullptr));
        run.out.hex("buffer", buffer.data(), buffer.size());
    });
}

void libGetValueOfKind(Run& run) {
    onDrawnKey(run, "regGetValueOfKind", [&](const char* root, const char* path) {
        const std::string name = drawName(run);
        std::vector<BYTE> buffer = guardedBuffer(REG_VALUE_BUFFER_SIZE);
        ValueKind kind = static_cast<ValueKind>(OUTPUT_SENTINEL);
        uint32_t byteCount = OUTPUT_SENTINEL;
        int32_t expandable = static_cast<int32_t>(OUTPUT_SENTINEL);
        run.out.number("rc", regGetValueOfKind(root, path, name.c_str(),
                                               reinterpret_cast<char*>(buffer.data()), &kind,
                                               &byteCount, &expandable, nullptr));
        run.out.number("kind", kind);
        run.out.number("byteCount", byteCount);
        run.out.number("expandable", expandable);
        run.out.hex("buffer", buffer.data(), buffer.size());
    });
}

void libCreateKey(Run& run) { onOneKey(run, "regCreateKey", regCreateKey); }

void libKeyExists(Run& run) {
    onDrawnKey(run, "regKeyExists", [&](const char* root, const char* path) {
        int32_t exists = static_cast<int32_t>(OUTPUT_SENTINEL);
        run.out.number("rc", regKeyExists(root, path, &exists, nullptr));
        run.out.number("exists", exists);
    });
}

void libDeleteKey(Run& run) { onOneKey(run, "regDeleteKey", regDeleteKey); }

void libDeleteEmptyKey(Run& run) { onOneKey(run, "regDeleteEmptyKey", regDeleteEmptyKey); }

void libDeleteValue(Run& run) {
    onDrawnKey(run, "regDeleteValue", [&](const char* root, const char* path) {
        const std::string name = drawName(run);
        run.out.number("rc", regDeleteValue(root, path, name.c_str(), nullptr));
    });
}

void libListSubKeys(Run& run) { listNames(run, "regListSubKeys", regListSubKeys, true); }

void libListValueNames(Run& run) { listNames(run, "regListValueNames", regListValueNames, false); }

void libDeleteTree(Run& run) { onOneKey(run, "regDeleteTree", regDeleteTree); }

void libCopyTree(Run& run) { onTwoKeys(run, "regCopyTree", regCopyTree); }

void libReplaceTree(Run& run) { onTwoKeys(run, "regReplaceTree", regReplaceTree); }
