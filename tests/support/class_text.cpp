#include "class_text.h"

#ifndef _WIN32
#include <mutex>
#include <shared_mutex>

#include "linux/registry/key_handles.h"
#endif

namespace {

#ifdef _WIN32
std::string classOfOpenKey(HKEY key) {
    char text[256] = {};
    DWORD size = sizeof text;
    const LONG result = ::RegQueryInfoKeyA(key, text, &size, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    return result == ERROR_SUCCESS ? std::string(text, size) : "(cannot query)";
}
#else
// The stand-in keeps the class text on the key that the handle names.
std::string classOfOpenKey(HKEY key) {
    std::shared_lock<duz::stand_in::SplitLock> lock(duz::stand_in::storeLock());
    duz::stand_in::Key* opened = nullptr;
    if (duz::stand_in::openedKey(key, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return "(cannot query)";
    return duz::stand_in::fromUnits(opened->keyClass.data(), opened->keyClass.size());
}
#endif

}  // namespace

std::string keyClassText(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (os::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "(cannot open)";
    // The text is a copy, so it stays valid after the key is closed.
    std::string text = classOfOpenKey(key);
    os::RegCloseKey(key);
    return text;
}
