#include "registry_class_library.h"

namespace {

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
    DUZ_RESOLVE_METHOD(replaceFile);
#undef DUZ_RESOLVE_METHOD
    all &= resolveFaultControls(module, &l, missing);
    all &= resolve(module, "duzFaultLastCall", &l.faultLastCall, missing);
    return all;
}

}  // namespace

const RegistryClassLibrary* registryClassLibrary(std::string* error) {
    return loadedOnce(faultLibraryFile("Duz64Izu221RegistryJniFault.dll"), resolveAll, error);
}
