#include "bridge_library.h"

namespace {

#ifdef _WIN32
constexpr const char* fileName = "Duz64Izu221Fault.dll";
#else
constexpr const char* fileName = "./libDuz64Izu221Fault.so";
#endif

struct Loaded {
    BridgeLibrary library{};
    std::string error;
    bool complete = false;
};

Loaded loadLibrary() {
    Loaded loaded;
    LoadedModule module = loadModule(fileName);
    if (!module) {
        loaded.error = std::string("cannot load ") + fileName + " from the current directory";
        return loaded;
    }
    BridgeLibrary& l = loaded.library;
    std::string missing;
    bool all = resolveNativeMethods(module, &l, &missing);
    all &= resolve(module, "duzFaultReset", &l.faultReset, &missing);
    all &= resolve(module, "duzFaultFail", &l.faultFail, &missing);
    all &= resolve(module, "duzFaultCallCount", &l.faultCallCount, &missing);
    all &= resolve(module, "duzFaultOpenHandles", &l.faultOpenHandles, &missing);
    all &= resolve(module, "duzFaultOpenAllocations", &l.faultOpenAllocations, &missing);
    all &= resolve(module, "duzFaultLastCall", &l.faultLastCall, &missing);
    all &= resolve(module, "duzFaultWriteValue", &l.faultWriteValue, &missing);
    all &= resolve(module, "duzFaultReadValue", &l.faultReadValue, &missing);
    if (!all) loaded.error = std::string(fileName) + " does not export" + missing;
    loaded.complete = all;
    return loaded;
}

}  // namespace

bool resolveNativeMethods(LoadedModule module, BridgeLibrary* l, std::string* missing) {
    bool all = true;
    all &= resolve(module, "Java_qeRaGeneralClassw32221_RegSetValue", &l->RegSetValue, missing);
    all &= resolve(module, "Java_qeRaGeneralClassw32221_RegGetValue", &l->RegGetValue, missing);
    all &= resolve(module, "Java_qeRaGeneralClassw32221_changeDir", &l->changeDir, missing);
    all &=
        resolve(module, "Java_qeRaGeneralClassw32221_getPermissions", &l->getPermissions, missing);
    all &= resolve(module, "Java_qeRaGeneralClassw32221_GetEnv", &l->GetEnv, missing);
    all &= resolve(module, "Java_qeRaGeneralClassw32221_PutEnv", &l->PutEnv, missing);
    all &= resolve(module, "Java_qeRaGeneralClassw32221_getWindowsDirectory",
                   &l->getWindowsDirectory, missing);
    all &= resolve(module, "Java_qeRaGeneralClassw32221_SendIniChangeMessage",
                   &l->SendIniChangeMessage, missing);
    return all;
}

const BridgeLibrary* bridgeLibrary(std::string* error) {
    // A function-local static is initialized once, even with several threads, so a failed load is
    // not tried again and later calls report the same error.
    static const Loaded loaded = loadLibrary();
    *error = loaded.error;
    return loaded.complete ? &loaded.library : nullptr;
}
