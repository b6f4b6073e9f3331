// A JVM unloads a native library with the class loader that loaded it, as an application
// server does on every redeploy. Loading and unloading the library, with or without calls of
// its methods in between, must leave the process as it found it: the next free slot of
// thread-local storage stays where it was, or the process runs out of slots after a thousand
// cycles or so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bridge_library.h"
#include "fake_jvm.h"
#include "native_method_calls.h"
#include "test_key.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <pthread.h>
#endif

namespace {

// 10000 unless DUZ_UNLOAD_CYCLES says otherwise: a sanitizer makes each load a hundred times
// slower.
int cycleCount() {
    const char* given = std::getenv("DUZ_UNLOAD_CYCLES");
    return given != nullptr ? std::atoi(given) : 10000;
}

#ifdef _WIN32
using Module = LoadedModule;
std::string fileOf(const std::string& name) { return name + ".dll"; }
bool unload(Module module) { return FreeLibrary(module) != 0; }
bool stillLoaded(const std::string& file) { return GetModuleHandleA(file.c_str()) != nullptr; }
// The index that the next TlsAlloc hands out.
long nextFreeSlot() {
    const DWORD index = TlsAlloc();
    if (index != TLS_OUT_OF_INDEXES) TlsFree(index);
    return static_cast<long>(index);
}
#else
using Module = LoadedModule;
std::string fileOf(const std::string& name) { return "./lib" + name + ".so"; }
bool unload(Module module) { return dlclose(module) == 0; }
bool stillLoaded(const std::string& file) {
    Module module = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module) dlclose(module);
    return module != nullptr;
}
// The key that the next pthread_key_create hands out.
long nextFreeSlot() {
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0) return -1;
    pthread_key_delete(key);
    return static_cast<long>(key);
}
#endif

// Calls every native method once with arguments it accepts; the first problem, or "".
std::string callEachMethod(const BridgeLibrary& lib, const std::vector<NativeMethodCall>& methods) {
    FakeJvm jvm;
    for (const NativeMethodCall& method : methods) {
        method.call(lib, jvm.env(), argumentsOf(jvm, method));
        if (jvm.exceptionPending())
            return std::string(method.method) + " raised " + jvm.pendingException().className;
    }
    lib.getWindowsDirectory(jvm.env(), nullptr);
    lib.SendIniChangeMessage(jvm.env(), nullptr);
    if (jvm.exceptionPending()) return "a method without arguments raised an exception";
    if (jvm.heldStrings() != 0) return "strings taken from the JVM and not released";
    if (!jvm.misuses().empty()) return "JNI misuse: " + jvm.misuses().front();
    return "";
}

enum class Calls {
    None,
    // Every native method runs once on a thread that ends before the unload, as a JVM's
    // threads end.
    OnEndedThread,
    // Every native method runs once on the thread that unloads the library, which lives on.
    OnLivingThread,
};

struct UnloadCase {
    const char* library;  // the file name without prefix and suffix
    Calls calls;
};

const char* describe(Calls calls) {
    switch (calls) {
        case Calls::None: return " without calls";
        case Calls::OnEndedThread: return " with calls on a thread that ends";
        case Calls::OnLivingThread: return " with calls on the unloading thread";
    }
    return "";
}

TEST(LibraryUnload, LoadAndUnloadLeaveTheNextFreeThreadSlot) {
    const UnloadCase cases[] = {
        {"Duz64Izu221", Calls::None},
        {"Duz64Izu221", Calls::OnEndedThread},
        {"Duz64Izu221", Calls::OnLivingThread},
#ifdef _WIN32
        // The Registry class's library, a DLL of its own on Windows, built the same way.
        {"Duz64Izu221RegistryJni", Calls::None},
#endif
        // The fault-injecting build carries the same runtime, with locks of its own.
        {"Duz64Izu221Fault", Calls::OnLivingThread},
    };
    TestKey key;
    const std::vector<NativeMethodCall> methods =
        nativeMethodCalls(std::u16string(key.path().begin(), key.path().end()) + u"\\Unload");
    for (const UnloadCase& c : cases) {
        SCOPED_TRACE(std::string(c.library) + describe(c.calls));
        const std::string file = fileOf(c.library);
        ASSERT_FALSE(stillLoaded(file)) << file << " is loaded before the test";
        const long before = nextFreeSlot();
        ASSERT_GE(before, 0);
        std::string problem;
        int cycles = 0;
        const int wanted = cycleCount();
        while (cycles < wanted) {
            Module module = loadModule(file.c_str());
            if (!module) {
                problem = "cannot load " + file;
                break;
            }
            BridgeLibrary lib{};
            std::string missing;
            if (c.calls != Calls::None && !resolveNativeMethods(module, &lib, &missing)) {
                problem = file + " does not export" + missing;
            } else if (c.calls == Calls::OnEndedThread) {
                std::thread caller([&] { problem = callEachMethod(lib, methods); });
                caller.join();
            } else if (c.calls == Calls::OnLivingThread) {
                problem = callEachMethod(lib, methods);
            }
            if (!unload(module) && problem.empty()) problem = "cannot unload " + file;
            if (problem.empty() && stillLoaded(file))
                problem = file + " stays loaded";
            if (!problem.empty()) break;
            ++cycles;
            // Checked on every cycle, so a leak ends the run before the slots run out and the
            // runtime aborts the process.
            const long next = nextFreeSlot();
            if (next != before) {
                problem = "the next free slot moved from " + std::to_string(before) + " to " +
                          std::to_string(next);
                break;
            }
        }
        EXPECT_EQ(problem, "") << "after " << cycles << " cycles";
    }
}

// A JVM that drops a class loader unloads its copy of the library, and a class loader that
// comes later loads one anew: the registry stays the process's, as Windows keeps it, so what
// the first load wrote the next reads. On Linux the stand-ins' library, which holds it, stays
// loaded when the library goes.
TEST(LibraryUnload, TheRegistryOutlivesTheLibrary) {
    TestKey key;
    const std::u16string path = std::u16string(key.path().begin(), key.path().end()) + u"\\Outlives";
    const std::string file = fileOf("Duz64Izu221");
    for (const bool writes : {true, false}) {
        SCOPED_TRACE(writes ? "the load that writes" : "the load that reads");
        ASSERT_FALSE(stillLoaded(file));
        Module module = loadModule(file.c_str());
        ASSERT_NE(module, nullptr);
        BridgeLibrary lib{};
        std::string missing;
        ASSERT_TRUE(resolveNativeMethods(module, &lib, &missing)) << file << " lacks" << missing;
        // On a thread that ends before the unload, as a JVM's threads end, so that no
        // thread-local object of a living thread holds either library.
        std::thread caller([&] {
            FakeJvm jvm;
            const jstring root = jvm.string(u"HKEY_CURRENT_USER");
            if (writes) {
                lib.RegSetValue(jvm.env(), nullptr, root, jvm.string(path), jvm.string(u"Value"),
                                jvm.string(u"written before the unload"), jvm.string(u""));
                EXPECT_FALSE(jvm.exceptionPending());
            } else {
                const jstring read = lib.RegGetValue(jvm.env(), nullptr, root, jvm.string(path),
                                                     jvm.string(u"Value"), jvm.string(u""));
                EXPECT_FALSE(jvm.exceptionPending());
                EXPECT_EQ(jvm.exceptionPending() ? u"" : jvm.text(read), u"written before the unload");
            }
        });
        caller.join();
        EXPECT_TRUE(unload(module));
        EXPECT_FALSE(stillLoaded(file));
#ifndef _WIN32
        EXPECT_TRUE(stillLoaded(DUZ_STAND_INS_FILE));
#endif
    }
}

}  // namespace
