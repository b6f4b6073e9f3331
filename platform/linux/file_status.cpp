// stat as the Windows runtime reports a file: the real file status, with Windows mode bits.
// A path may use "\" as well as "/", may start with a drive prefix ("C:"), and a relative path
// is resolved against the current directory. The path is text of the ANSI code page, which
// the file system's names are not: they are taken as UTF-8.
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "target.h"

namespace {

constexpr unsigned short MODE_REGULAR = 0x8000;
constexpr unsigned short MODE_DIRECTORY = 0x4000;
constexpr unsigned short MODE_READ = 0x0100;
constexpr unsigned short MODE_WRITE = 0x0080;
constexpr unsigned short MODE_EXECUTE = 0x0040;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool hasDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

// Programs are known by the text from the last "." on, in any letter case.
bool isProgram(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = path.substr(dot);
    for (const char* known : {".exe", ".cmd", ".bat", ".com"})
        if (extension.size() == 4 && strncasecmp(extension.data(), known, 4) == 0) return true;
    return false;
}

// The owner bits, copied to the group and the other bits.
unsigned short modeBits(bool directory, bool readOnly, bool program) {
    unsigned short owner = MODE_READ;
    if (!readOnly) owner |= MODE_WRITE;
    if (directory || program) owner |= MODE_EXECUTE;
    return static_cast<unsigned short>((directory ? MODE_DIRECTORY : MODE_REGULAR) | owner | (owner >> 3) |
                                       (owner >> 6));
}

// The error numbers of the Windows runtime: a path that leads nowhere is not found.
int windowsError(int error) {
    if (error == EACCES || error == EPERM) return EACCES;
    if (error == ENOMEM) return ENOMEM;
    return ENOENT;
}

int fail(int error) {
    errno = error;
    return -1;
}

// The file system's name for a path of the code page: its characters in UTF-8, "\" as "/".
// Empty when the path cannot be converted.
std::string fileSystemName(std::string_view path) {
    const int length = static_cast<int>(path.size());
    // Code page 1252 gives one UTF-16 unit for each byte.
    std::u16string wide(path.size(), u'\0');
    const int units =
        target::MultiByteToWideChar(CP_ACP, 0, path.data(), length, wide.data(), length);
    if (units <= 0) return std::string();
    const int size =
        target::WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string name(static_cast<size_t>(size), '\0');
    if (target::WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, name.data(), size, nullptr,
                                    nullptr) != size)
        return std::string();
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

}  // namespace

namespace duz::target {

int stat(const char* path, FileStatus* status) {
    if (!path) return fail(ENOENT);
    const std::string_view text(path);
    const std::string_view afterDrive = hasDrive(text) ? text.substr(2) : text;
    // Wildcards, the empty path and a bare drive name nothing; a trailing separator names
    // nothing but a root, as with Windows.
    if (text.find_first_of("?*") != std::string_view::npos || afterDrive.empty() ||
        (afterDrive.size() > 1 && isSeparator(afterDrive.back())))
        return fail(ENOENT);
    if (afterDrive.size() == 1 && isSeparator(afterDrive[0])) {
        status->st_mode = modeBits(true, false, false);
        return 0;
    }
    struct ::stat file;
    try {
        const std::string native = fileSystemName(afterDrive);
        if (native.empty()) return fail(ENOENT);
        if (::stat(native.c_str(), &file) != 0) return fail(windowsError(errno));
    } catch (...) {
        return fail(ENOMEM);
    }
    status->st_mode =
        modeBits(S_ISDIR(file.st_mode), (file.st_mode & S_IWUSR) == 0, isProgram(text));
    return 0;
}

}  // namespace duz::target
