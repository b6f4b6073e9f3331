// A shared library loaded from the directory the tests run in, as a JVM loads one, and the
// functions found in it by name.
#pragma once

#include <string>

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
