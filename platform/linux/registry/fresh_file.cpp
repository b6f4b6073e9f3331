#include "fresh_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace duz::stand_in {

namespace {

// Names already taken (by chance or planted) are passed over; this many in a row means the
// folder is being flooded, and the save gives up rather than loop.
constexpr int NAME_TRIES = 16;

bool randomName(std::string* name) {
    unsigned char bytes[12];
    for (size_t got = 0; got < sizeof bytes;) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        got += static_cast<size_t>(n);
    }
    char text[2 * sizeof bytes + 1];
    for (size_t i = 0; i < sizeof bytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    *name = std::string(".duz64izu221-") + text + ".new";
    return true;
}

void closeKeepingErrno(int fd) {
    const int error = errno;
    ::close(fd);
    errno = error;
}

}  // namespace

bool FreshFile::create(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    target_ = slash == std::string::npos ? target : target.substr(slash + 1);
    if (target_.empty()) {
        errno = EISDIR;
        return false;
    }
    folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return false;
    for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
        std::string name;
        if (!randomName(&name)) return false;
        file_ = ::openat(folder_, name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file_ >= 0) {
            name_ = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool FreshFile::write(const BYTE* bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = ::write(file_, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return false;
        if (wrote == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool FreshFile::commit() {
    if (::fsync(file_) != 0) return false;
    const int file = file_;
    file_ = -1;
    if (::close(file) != 0) return false;
    if (::renameat(folder_, name_.c_str(), folder_, target_.c_str()) != 0) return false;
    name_.clear();
    // The rename has taken effect; syncing the folder only makes it reach the disk now, so a
    // file system that cannot sync folders does not make the save a failure.
    ::fsync(folder_);
    return true;
}

FreshFile::~FreshFile() {
    if (file_ >= 0) closeKeepingErrno(file_);
    if (!name_.empty()) {
        const int error = errno;
        ::unlinkat(folder_, name_.c_str(), 0);
        errno = error;
    }
    if (folder_ >= 0) closeKeepingErrno(folder_);
}

}  // namespace duz::stand_in
