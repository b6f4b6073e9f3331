// The operating system's own environment of the test process, read past the runtime's copy,
// to check that changes reach it.
#pragma once

#include <optional>
#include <string>

std::optional<std::string> processVariable(const std::string& name);
