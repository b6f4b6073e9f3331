// The one line that the registry files' loading and saving write to standard error, naming the
// file and what went wrong.
#pragma once

#include <initializer_list>
#include <string_view>

namespace duz::stand_in {

// Writes "Duz64Izu221: registry file ", the parts and a line end as one write under the
// stream's lock. Allocates nothing, so it also reports running out of memory.
void reportRegFileLine(std::initializer_list<std::string_view> parts) noexcept;

}  // namespace duz::stand_in
