// Replacing a file as a whole, safe in a folder that others may write to: the new text goes to
// a file made for it alone beside the target (created exclusively, under a random name, never
// through a link, readable by the owner only), which is synced and then renamed over the
// target; the folder is synced after. Whatever else lies in the folder under any name, a link,
// a FIFO or a file of someone else's, is neither written to nor read, and nothing waits on it.
#pragma once

#include <cstddef>
#include <string>

#include "target.h"

namespace duz::stand_in {

class FreshFile {
public:
    // Makes the new file beside the target; false with errno when that fails.
    bool create(const std::string& target);
    // Appends bytes; false with errno when that fails.
    bool write(const BYTE* bytes, size_t size);
    // Syncs the new file and renames it over the target; false with errno when that fails.
    bool commit();
    // A new file that was not committed is removed, so a failed save leaves the folder as it
    // was.
    ~FreshFile();

    FreshFile() = default;
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;

private:
    int folder_ = -1;
    int file_ = -1;
    std::string name_;    // the new file's name in the folder, while it exists
    std::string target_;  // the target's name in the folder
};

}  // namespace duz::stand_in
