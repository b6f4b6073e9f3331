// NtQueryKey, for KeyNameInformation only: the key's full name, \REGISTRY followed by the
// names of the keys on its path from the top of the tree, as stored; and that name of the
// current user's key, as RtlFormatCurrentUserKeyPath gives it. Every name of one key
// (HKEY_CURRENT_USER and HKEY_USERS\S-1-5-21-0-0-0-1000, or another letter case) thus gives
// the same full name.
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string_view>

#include "key_handles.h"

namespace duz::target {

using namespace duz::stand_in;

namespace {

NTSTATUS statusOf(LONG windowsResult) {
    return windowsResult == ERROR_KEY_DELETED ? STATUS_KEY_DELETED : STATUS_INVALID_HANDLE;
}

// Needs the store lock, shared at least. Keys made through the registry calls may lie any
// number of levels deep, so the name is measured first and then filled in from its end, each
// name copied once.
Name fullName(const Key& key) {
    static constexpr std::u16string_view top = u"\\REGISTRY";
    size_t length = top.size();
    for (const Key* at = &key; at->parent != nullptr; at = at->parent) length += 1 + at->name.size();
    Name name(length, u'\\');
    size_t end = length;
    for (const Key* at = &key; at->parent != nullptr; at = at->parent) {
        end -= at->name.size();
        at->name.copy(name.data() + end, at->name.size());
        --end;  // the backslash before it, there already
    }
    top.copy(name.data(), top.size());
    return name;
}

NTSTATUS queryName(HANDLE handle, PVOID info, ULONG length, PULONG needed) {
    // As in Wine, ntdll knows nothing of the predefined handles: only advapi32 maps them.
    const auto key = static_cast<HKEY>(handle);
    if (predefinedKey(key)) return STATUS_INVALID_HANDLE;
    Name wide;
    {
        std::shared_lock<SplitLock> lock(storeLock());
        Key* opened = nullptr;
        if (const LONG status = openedKey(key, 0, &opened)) return statusOf(status);
        wide = fullName(*opened);
    }
    const ULONG nameBytes = static_cast<ULONG>(wide.size() * sizeof(WCHAR));
    const ULONG fixed = offsetof(KEY_NAME_INFORMATION, Name);
    if (needed) *needed = fixed + nameBytes;
    // As Wine does: a buffer without room for the length, or for any of the name, is
    // cleared; otherwise what does not fit is cut off. The caller learns the size it needs.
    if (length <= fixed) {
        if (info) std::memset(info, 0, length);
        return length < fixed ? STATUS_BUFFER_TOO_SMALL : STATUS_BUFFER_OVERFLOW;
    }
    auto* out = static_cast<KEY_NAME_INFORMATION*>(info);
    out->NameLength = nameBytes;
    const ULONG room = length - fixed;
    std::memcpy(out->Name, wide.data(), room < nameBytes ? room : nameBytes);
    return room < nameBytes ? STATUS_BUFFER_OVERFLOW : STATUS_SUCCESS;
}

}  // namespace

NTSTATUS NtQueryKey(HANDLE key, KEY_INFORMATION_CLASS infoClass, PVOID info, ULONG length,
                    PULONG needed) {
    if (infoClass != KeyNameInformation) return STATUS_INVALID_PARAMETER;
    try {
        return queryName(key, info, length, needed);
    } catch (...) {
        return STATUS_NO_MEMORY;
    }
}

NTSTATUS RtlFormatCurrentUserKeyPath(PUNICODE_STRING path) {
    try {
        Name wide;
        {
            std::shared_lock<SplitLock> lock(storeLock());
            wide = fullName(*predefinedKey(HKEY_CURRENT_USER));
        }
        // As ntdll does, with room for a terminator behind the counted text.
        auto* buffer = new WCHAR[wide.size() + 1];
        std::memcpy(buffer, wide.data(), wide.size() * sizeof(WCHAR));
        buffer[wide.size()] = u'\0';
        path->Buffer = buffer;
        path->Length = static_cast<USHORT>(wide.size() * sizeof(WCHAR));
        path->MaximumLength = static_cast<USHORT>(path->Length + sizeof(WCHAR));
        return STATUS_SUCCESS;
    } catch (...) {
        return STATUS_NO_MEMORY;
    }
}

void RtlFreeUnicodeString(PUNICODE_STRING text) {
    delete[] text->Buffer;
    *text = UNICODE_STRING{};
}

}  // namespace duz::target
