// The directory the process was in when the library was loaded. The registry files that the
// environment names by relative paths are found from there, so that the process changing its
// directory (changeDir) before the first registry call or before the exit moves neither.
#pragma once

#include <string>

namespace duz::stand_in {

// The path made absolute against that directory; an absolute path, or any path when the
// directory could not be told (removed, or longer than PATH_MAX), is given back as it is.
std::string fromStartDirectory(const std::string& path);

}  // namespace duz::stand_in
