// A shared library loaded from the directory the tests run in, as a JVM loads one, and the
// functions found in it by name: the fault layer's among them.
#pragma once

#include <string>

#include "fault_registry.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#ifdef _WIN32
using LoadedModule = HMODULE;
inline LoadedModule loadModule(const char* fileName) { return LoadLibraryA(fileName); }
inline void* findInModule(LoadedModule module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}
#else
using LoadedModule = void*;
inline LoadedModule loadModule(const char* fileName) {
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}
inline void* findInModule(LoadedModule module, const char* name) { return dlsym(module, name); }
#endif

// Sets the function to the one of that name; a missing one is added to the list.
template <typename Function>
bool resolve(LoadedModule module, const char* name, Function* function, std::string* missing) {
    void* address = findInModule(module, name);
    *function = reinterpret_cast<Function>(address);
    if (!address) *missing += std::string(" ") + name;
    return address != nullptr;
}

// A library loaded once from the tests' directory and kept until the program ends, with the
// functions its resolver found in it; when the file or one of them is missing, the reason.
template <typename Library>
struct LoadedLibrary {
    Library library{};
    std::string error;
    bool complete = false;
};

template <typename Library>
LoadedLibrary<Library> loadLibrary(const char* fileName,
                                   bool (*resolveAll)(LoadedModule, Library*, std::string*)) {
    LoadedLibrary<Library> loaded;
    LoadedModule module = loadModule(fileName);
    if (!module) {
        loaded.error = std::string("cannot load ") + fileName + " from the current directory";
        return loaded;
    }
    std::string missing;
    loaded.complete = resolveAll(module, &loaded.library, &missing);
    if (!loaded.complete) loaded.error = std::string(fileName) + " does not export" + missing;
    return loaded;
}

// The library, loaded on the first call and kept until the program ends; null when the library
// or one of its functions cannot be found, with the reason in *error.
template <typename Library>
const Library* loadedOnce(const char* fileName,
                          bool (*resolveAll)(LoadedModule, Library*, std::string*),
                          std::string* error) {
    static const LoadedLibrary<Library> loaded = loadLibrary(fileName, resolveAll);
    *error = loaded.error;
    return loaded.complete ? &loaded.library : nullptr;
}

// The fault-injecting library: on Windows each JNI library has one of its own, of the name
// given; on Linux one library holds them all.
#ifdef _WIN32
constexpr const char* faultLibraryFile(const char* windowsFile) { return windowsFile; }
#else
constexpr const char* faultLibraryFile(const char*) { return "./libDuz64Izu221Fault.so"; }
#endif

// The fault layer's functions that every fault-injecting library exports.
struct FaultControls {
    decltype(&duzFaultReset) faultReset;
    decltype(&duzFaultFail) faultFail;
    decltype(&duzFaultCallCount) faultCallCount;
    decltype(&duzFaultOpenHandles) faultOpenHandles;
    decltype(&duzFaultOpenAllocations) faultOpenAllocations;
};

inline bool resolveFaultControls(LoadedModule module, FaultControls* f, std::string* missing) {
    bool all = resolve(module, "duzFaultReset", &f->faultReset, missing);
    all &= resolve(module, "duzFaultFail", &f->faultFail, missing);
    all &= resolve(module, "duzFaultCallCount", &f->faultCallCount, missing);
    all &= resolve(module, "duzFaultOpenHandles", &f->faultOpenHandles, missing);
    all &= resolve(module, "duzFaultOpenAllocations", &f->faultOpenAllocations, missing);
    return all;
}
