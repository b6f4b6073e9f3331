#include "bridge_library.h"

namespace {

// The native methods and the fault layer's functions.
bool resolveAll(LoadedModule module, BridgeLibrary* library, std::string* missing) {
    BridgeLibrary& l = *library;
    bool all = resolveNativeMethods(module, &l, missing);
    all &= resolveFaultControls(module, &l, missing);
    all &= resolve(module, "duzFaultLastCall", &l.faultLastCall, missing);
    all &= resolve(module, "duzFaultWriteValue", &l.faultWriteValue, missing);
    all &= resolve(module, "duzFaultReadValue", &l.faultReadValue, missing);
    return all;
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
    return loadedOnce(faultLibraryFile("Duz64Izu221Fault.dll"), resolveAll, error);
}
