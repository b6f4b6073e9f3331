#include "scratch_directory.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("duz-platform-" + std::to_string(random()));
    fs::create_directory(root_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Increments that cannot throw: Wine fails some walks of paths longer than MAX_PATH.
    for (fs::recursive_directory_iterator it(root_, ignored), end; it != end; it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

std::string ScratchDirectory::path(const std::string& name) const {
    return name.empty() ? root_.string() : (root_ / name).string();
}

std::string ScratchDirectory::file(const std::string& name) const {
    const std::string made = path(name);
    std::ofstream(made).close();
    if (!fs::exists(made)) throw std::runtime_error("cannot make " + made);
    return made;
}

std::string ScratchDirectory::directory(const std::string& name) const {
    const std::string made = path(name);
    fs::create_directory(made);
    return made;
}

size_t ScratchDirectory::entryCount() const {
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
        (void)entry;
        ++entries;
    }
    return entries;
}

void ScratchDirectory::makeReadOnly(const std::string& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}
