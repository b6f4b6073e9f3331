// The fault-injecting build of the shared library, loaded from the directory the tests run in,
// as a JVM loads it: its native methods and the fault layer's functions, found by name.
#pragma once

#include <string>

#include "loaded_module.h"
#include "native_methods.h"
#include "os.h"

// windows.h maps these names to its own RegSetValueA and RegGetValueA.
#undef RegSetValue
#undef RegGetValue

struct BridgeLibrary : FaultControls {
    decltype(&Java_qeRaGeneralClassw32221_RegSetValue) RegSetValue;
    decltype(&Java_qeRaGeneralClassw32221_RegGetValue) RegGetValue;
    decltype(&Java_qeRaGeneralClassw32221_changeDir) changeDir;
    decltype(&Java_qeRaGeneralClassw32221_getPermissions) getPermissions;
    decltype(&Java_qeRaGeneralClassw32221_GetEnv) GetEnv;
    decltype(&Java_qeRaGeneralClassw32221_PutEnv) PutEnv;
    decltype(&Java_qeRaGeneralClassw32221_getWindowsDirectory) getWindowsDirectory;
    decltype(&Java_qeRaGeneralClassw32221_SendIniChangeMessage) SendIniChangeMessage;
    decltype(&duzFaultLastCall) faultLastCall;
    decltype(&duzFaultWriteValue) faultWriteValue;
    decltype(&duzFaultReadValue) faultReadValue;
};

// Sets the eight native methods to those the module exports; false, with each missing name
// added to *missing, when one is not there.
bool resolveNativeMethods(LoadedModule module, BridgeLibrary* library, std::string* missing);

// Loaded on the first call and kept until the program ends; null when the library or one of
// its functions cannot be found, with the reason in *error.
const BridgeLibrary* bridgeLibrary(std::string* error);
