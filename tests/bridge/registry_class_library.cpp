#include "registry_class_library.h"

#include "loaded_module.h"

namespace {

#ifdef _WIN32
constexpr const char* fileName = "Duz64Izu221RegistryJniFault.dll";
#else
constexpr const char* fileName = "./libDuz64Izu221Fault.so";
#endif

// The native methods and the fault layer's functions.
bool resolveAll(LoadedModule module, RegistryClassLibrary* library, std::string* missing) {
    RegistryClassLibrary& l = *library;
    bool all = true;
#define DUZ_RESOLVE_METHOD(method) \
    all &= resolve(module, "Java_vormak_kelbry_zud_zudl_RegistryNatives_" #method, &l.method, missing)
    DUZ_RESOLVE_METHOD(keyExists);
    DUZ_RESOLVE_METHOD(createKey);
    DUZ_RESOLVE_METHOD(subKeys);
    DUZ_RESOLVE_METHOD(deleteKey);
    DUZ_RESOLVE_METHOD(deleteEmptyKey);
    DUZ_RESOLVE_METHOD(deleteTree);
    DUZ_RESOLVE_METHOD(copyTree);
    DUZ_RESOLVE_METHOD(replaceTree);
    DUZ_RESOLVE_METHOD(valueNames);
    DUZ_RESOLVE_METHOD(valueExists);
    DUZ_RESOLVE_METHOD(valueType);
    DUZ_RESOLVE_METHOD(getValue);
    DUZ_RESOLVE_METHOD(setValue);
    DUZ_RESOLVE_METHOD(deleteValue);
    DUZ_RESOLVE_METHOD(importRegFile);
    DUZ_RESOLVE_METHOD(exportRegFile);
    DUZ_RESOLVE_METHOD(resetStandIn);
#undef DUZ_RESOLVE_METHOD
    all &= resolve(module, "duzFaultReset", &l.faultReset, missing);
    all &= resolve(module, "duzFaultFail", &l.faultFail, missing);
    all &= resolve(module, "duzFaultCallCount", &l.faultCallCount, missing);
    all &= resolve(module, "duzFaultOpenHandles", &l.faultOpenHandles, missing);
    all &= resolve(module, "duzFaultOpenAllocations", &l.faultOpenAllocations, missing);
    return all;
}

}  // namespace

const RegistryClassLibrary* registryClassLibrary(std::string* error) {
    static const LoadedLibrary<RegistryClassLibrary> loaded = loadLibrary(fileName, resolveAll);
    *error = loaded.error;
    return loaded.complete ? &loaded.library : nullptr;
}
