// Facts about the machine the tests run on.
#pragma once

#include <string>

// This computer's own name, which the registry accepts as a remote machine that is reachable.
std::string localMachineName();
