// The class text that the registry keeps for a key. The os layer offers no call that reads
// it, since no routine of the library does, so tests look it up in the target's registry.
#pragma once

#include <string>

#include "os.h"

// The key's class text, or a text in parentheses saying why it could not be read.
std::string keyClassText(HKEY root, const std::string& path);
