#include "reg_file_support.h"

#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

#include "target.h"
#include "utf16_bytes.h"

using namespace duz::stand_in;

namespace {

Key* makePath(Key* top, std::initializer_list<const char16_t*> path) {
    Key* key = top;
    for (const char16_t* name : path) {
        Key* next = findSubkey(*key, name);
        key = next ? next : addSubkey(*key, name, Name());
    }
    key->permanent = true;
    return key;
}

bool appendBytes(void* context, const BYTE* bytes, size_t size) {
    auto* all = static_cast<std::vector<BYTE>*>(context);
    all->insert(all->end(), bytes, bytes + size);
    return true;
}

}  // namespace

bool loadIntoStore(const char* path) {
    Key* roots[REG_FILE_ROOT_COUNT];
    storeRoots(roots);
    return loadRegFile(path, path, roots, &storeLock());
}

bool loadBytesIntoStore(const char* fileName, const BYTE* bytes, size_t size) {
    const int fd = ::memfd_create(fileName, MFD_CLOEXEC);
    if (fd < 0) throw std::runtime_error("memfd_create failed");
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = ::write(fd, bytes + done, size - done);
        if (wrote <= 0) {
            ::close(fd);
            throw std::runtime_error("writing the file in memory failed");
        }
        done += static_cast<size_t>(wrote);
    }
    Key* roots[REG_FILE_ROOT_COUNT];
    storeRoots(roots);
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const bool loaded = loadRegFile(fileName, path.c_str(), roots, &storeLock());
    ::close(fd);
    return loaded;
}

std::vector<BYTE> regFileOf(Key* const* roots) {
    std::vector<BYTE> bytes;
    RegFileLeftOut leftOut;
    writeRegFile(roots, appendBytes, &bytes, &leftOut);
    return bytes;
}

std::vector<BYTE> regFileOfStore() {
    Key* roots[REG_FILE_ROOT_COUNT];
    storeRoots(roots);
    std::shared_lock<SplitLock> lock(storeLock());
    return regFileOf(roots);
}

PrivateRegistry::PrivateRegistry() : top(std::make_shared<Key>()) {
    Key* t = top.get();
    roots[2] = makePath(t, {u"Machine"});
    roots[0] = makePath(t, {u"Machine", u"Software", u"Classes"});
    roots[5] = makePath(
        t, {u"Machine", u"System", u"CurrentControlSet", u"Hardware Profiles", u"Current"});
    roots[3] = makePath(t, {u"User"});
    makePath(t, {u"User", u".Default"})->permanent = false;
    roots[1] = makePath(t, {u"User", u"S-1-5-21-0-0-0-1000"});
    roots[4] = makePath(t, {u"PerfData"});
    roots[6] = makePath(t, {u"DynData"});
}

std::vector<BYTE> utf16File(const std::u16string& text) {
    std::vector<BYTE> bytes{0xFF, 0xFE};
    const std::vector<BYTE> units = utf16Bytes(text, false);
    bytes.insert(bytes.end(), units.begin(), units.end());
    return bytes;
}

std::vector<BYTE> utf8File(const std::string& utf8, bool byteOrderMark) {
    std::vector<BYTE> bytes;
    if (byteOrderMark) bytes = {0xEF, 0xBB, 0xBF};
    for (char c : utf8) bytes.push_back(static_cast<BYTE>(c));
    return bytes;
}

std::string fromUtf16File(const std::vector<BYTE>& bytes) {
    std::u16string units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    std::string utf8(4 * units.size() + 1, '\0');
    const int n = target::WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWCH>(units.data()),
                                              static_cast<int>(units.size()), utf8.data(),
                                              static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return utf8;
}
