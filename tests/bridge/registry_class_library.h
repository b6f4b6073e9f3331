// The native methods of the Registry class in the fault-injecting build, loaded as a JVM loads
// them: on Windows from a library of their own (with a fault layer of its own), on Linux from
// the one library that also holds the native class's methods.
#pragma once

#include <string>

#include "loaded_module.h"
#include "registry_class_methods.h"

#define DUZ_REGISTRY_METHOD(method) \
    decltype(&Java_vormak_kelbry_zud_zudl_RegistryNatives_##method) method

struct RegistryClassLibrary : FaultControls {
    DUZ_REGISTRY_METHOD(keyExists);
    DUZ_REGISTRY_METHOD(createKey);
    DUZ_REGISTRY_METHOD(subKeys);
    DUZ_REGISTRY_METHOD(deleteKey);
    DUZ_REGISTRY_METHOD(deleteEmptyKey);
    DUZ_REGISTRY_METHOD(deleteTree);
    DUZ_REGISTRY_METHOD(copyTree);
    DUZ_REGISTRY_METHOD(replaceTree);
    DUZ_REGISTRY_METHOD(valueNames);
    DUZ_REGISTRY_METHOD(valueExists);
    DUZ_REGISTRY_METHOD(valueType);
    DUZ_REGISTRY_METHOD(getValue);
    DUZ_REGISTRY_METHOD(setValue);
    DUZ_REGISTRY_METHOD(deleteValue);
    DUZ_REGISTRY_METHOD(importRegFile);
    DUZ_REGISTRY_METHOD(exportRegFile);
    DUZ_REGISTRY_METHOD(resetStandIn);
    DUZ_REGISTRY_METHOD(replaceFile);
    decltype(&duzFaultLastCall) faultLastCall;
};

#undef DUZ_REGISTRY_METHOD

// Loaded on the first call and kept until the program ends; null when the library or one of
// its functions cannot be found, with the reason in *error.
const RegistryClassLibrary* registryClassLibrary(std::string* error);
