// MoveFileExW over rename: the file (or folder) takes the new name within its file system,
// replacing what had it only with MOVEFILE_REPLACE_EXISTING, and with MOVEFILE_WRITE_THROUGH
// the folder it then lies in is synced before the call returns, so that the rename is on the
// disk, as Windows writes it through. Names are taken as the file system's in UTF-8, "\" a
// separator as "/" (as stat takes them). Other flags are refused with ERROR_INVALID_PARAMETER.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "target.h"

namespace duz::target {

namespace {

constexpr DWORD KNOWN_FLAGS = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// The file system's name: the text in UTF-8, "\" as "/". False when it cannot be converted.
bool fileSystemName(LPCWSTR text, std::string* name) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return false;
    name->assign(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, name->data(), size, nullptr, nullptr) != size)
        return false;
    name->pop_back();  // the terminator
    for (char& c : *name)
        if (c == '\\') c = '/';
    return true;
}

std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

bool exists(const std::string& name) {
    struct stat status {};
    return ::lstat(name.c_str(), &status) == 0;
}

// Windows' code for what rename reports. A name that is not there is the file when the
// existing file's folder is there but not the file, and otherwise a path not found.
DWORD windowsError(int error, const std::string& existing) {
    switch (error) {
    case ENOENT:
        return !exists(existing) && exists(folderOf(existing)) ? ERROR_FILE_NOT_FOUND
                                                               : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOSPC: return ERROR_DISK_FULL;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_ACCESS_DENIED;  // EACCES, EPERM, EISDIR, ENOTEMPTY and the like
    }
}

BOOL fail(DWORD code) {
    errno = static_cast<int>(code);
    return FALSE;
}

// The rename has taken effect; a file system that cannot sync folders does not undo it.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR replacement, DWORD flags) {
    if (!existing || !replacement || (flags & ~KNOWN_FLAGS)) return fail(ERROR_INVALID_PARAMETER);
    try {
        std::string from, to;
        if (!fileSystemName(existing, &from) || !fileSystemName(replacement, &to))
            return fail(ERROR_PATH_NOT_FOUND);
        const unsigned int how = (flags & MOVEFILE_REPLACE_EXISTING) ? 0 : RENAME_NOREPLACE;
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), how) != 0)
            return fail(windowsError(errno, from));
        if (flags & MOVEFILE_WRITE_THROUGH) syncFolder(folderOf(to));
        return TRUE;
    } catch (...) {
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
}

}  // namespace duz::target
