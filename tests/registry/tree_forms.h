// The tree routines in both their forms, for the tree tests that run each case through the
// byte-form routines and through the UTF-16 ones behind the Java class Registry: each called
// with names in the ANSI code page, which the UTF-16 form gets converted.
#pragma once

#include "fault_layer.h"
#include "registry_lib.h"

namespace tree_fixture {

struct TreeForm {
    const char* label;
    RegStatus (*deleteTree)(const char* root, const char* path, const char* machine);
    RegStatus (*copy)(const char* root, const char* path, const char* toRoot,
                      const char* toPath, const char* machine);
    RegStatus (*replace)(const char* root, const char* path, const char* toRoot,
                         const char* toPath, const char* machine);
    // The form's calls that write to the registry, which a refusal never makes.
    DuzOsCall create, set, deleteKey;
};

extern const TreeForm treeForms[2];

}  // namespace tree_fixture
