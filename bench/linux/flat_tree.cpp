/*
 * Fills one key through the registry library, one value and one subkey per turn, and stops at the
 * first failure, leaving what was already written.
 */
#include "flat_tree.h"

#include <cstdio>

#include "os.h"
#include "registry_lib.h"

int buildFlatTree(const std::string& path, int items) {
    static constexpr BYTE data[] = "data of a value";
    // An odd count loses one item: 1001 gives 500 values and 500 subkeys.
    for (int i = 0; i < items / 2; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "value-%06d", i);
        RegStatus status = regSetValueBytes(kBenchRoot, path.c_str(), name, data, sizeof data,
                                            REG_SZ, nullptr);
        if (status != REG_STATUS_OK) return status;
        std::snprintf(name, sizeof name, "\\key-%06d", i);
        status = regCreateKey(kBenchRoot, (path + name).c_str(), nullptr);
        if (status != REG_STATUS_OK) return status;
    }
    return REG_STATUS_OK;
}
