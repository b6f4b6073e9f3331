// Recording, fault-injecting binding of the os layer. Each call is logged, may be made to fail
// as planned, and otherwise goes on to the target's facility.
#include <cerrno>
#include <map>
#include <mutex>

#include "fault_record.h"
#include "fault_registry.h"
#include "target.h"

namespace {

struct Plan {
    int nth;
    LONG code;
    bool everyAfter;
};

struct State {
    std::recursive_mutex mutex;
    int counts[DUZ_OS_CALL_COUNT] = {};
    std::multimap<int, Plan> plans;  // by function
    std::vector<OsCallRecord> log;
    std::map<HKEY, int> handles;     // handle -> references handed out and not closed
    std::map<void*, size_t> blocks;
};

// Made when the library or program starts rather than on first use: the guard of a local
// static would take the threading runtime's thread-local-storage index, which an unloaded DLL
// never gives back. Never destroyed: calls may come during process exit.
State* const theState = new State;

State& state() { return *theState; }

// Counts the call and tells whether a planned failure applies to it, with its code.
bool planned(DuzOsCall call, LONG* code) {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    const int n = ++s.counts[call];
    auto range = s.plans.equal_range(call);
    for (auto it = range.first; it != range.second; ++it) {
        const Plan& p = it->second;
        if (n == p.nth || (p.everyAfter && n > p.nth)) {
            *code = p.code;
            return true;
        }
    }
    return false;
}

void record(OsCallRecord r) {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.log.push_back(std::move(r));
}

OsCallRecord entry(DuzOsCall call, HKEY key, LPCSTR text) {
    OsCallRecord r;
    r.call = call;
    r.key = key;
    r.textNull = text == nullptr;
    if (text) r.text = text;
    return r;
}

void trackHandle(LONG result, PHKEY handle) {
    if (result != ERROR_SUCCESS || !handle) return;
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    ++s.handles[*handle];
}

void untrackHandle(HKEY handle) {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    auto it = s.handles.find(handle);
    if (it == s.handles.end()) return;
    if (--it->second == 0) s.handles.erase(it);
}

#ifdef _WIN32
void setLastError(LONG code) { SetLastError(static_cast<DWORD>(code)); }
#else
void setLastError(LONG code) { errno = static_cast<int>(code); }
#endif

}  // namespace

void duzFaultReset() {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    for (int& c : s.counts) c = 0;
    s.plans.clear();
    s.log.clear();
}

void duzFaultFail(int call, int nth, int32_t code, int everyAfter) {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.plans.emplace(call, Plan{s.counts[call] + nth, code, everyAfter != 0});
}

int duzFaultCallCount(int call) {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.counts[call];
}

int duzFaultOpenHandles() {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    int open = 0;
    for (const auto& h : s.handles) open += h.second;
    return open;
}

int duzFaultOpenAllocations() {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return static_cast<int>(s.blocks.size());
}

LONG duzFaultWriteValue(HKEY root, const char* path, const char* name, DWORD type,
                        const BYTE* data, DWORD size) {
    HKEY key = nullptr;
    LONG result = target::RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                          KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) return result;
    result = target::RegSetValueExA(key, name, 0, type, data, size);
    target::RegCloseKey(key);
    return result;
}

std::vector<OsCallRecord> duzFaultCalls() {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.log;
}

std::vector<OsCallRecord> duzFaultCallsOf(DuzOsCall call) {
    std::vector<OsCallRecord> out;
    for (const OsCallRecord& r : duzFaultCalls())
        if (r.call == call) out.push_back(r);
    return out;
}

namespace os {

LONG RegConnectRegistryA(LPCSTR machine, HKEY key, PHKEY result) {
    OsCallRecord r = entry(DUZ_RegConnectRegistryA, key, machine);
    LONG code;
    if (!planned(DUZ_RegConnectRegistryA, &code)) {
        code = target::RegConnectRegistryA(machine, key, result);
        trackHandle(code, result);
    }
    r.result = code;
    record(r);
    return code;
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    OsCallRecord r = entry(DUZ_RegOpenKeyExA, key, subKey);
    r.options = options;
    r.number = access;
    LONG code;
    if (!planned(DUZ_RegOpenKeyExA, &code)) {
        code = target::RegOpenKeyExA(key, subKey, options, access, result);
        trackHandle(code, result);
    }
    r.result = code;
    record(r);
    return code;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                     REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                     LPDWORD disposition) {
    OsCallRecord r = entry(DUZ_RegCreateKeyExA, key, subKey);
    if (keyClass) r.keyClass = keyClass;
    r.options = options;
    r.number = access;
    r.hasSecurity = security != nullptr;
    if (security) r.security = *security;
    LONG code;
    if (!planned(DUZ_RegCreateKeyExA, &code)) {
        code = target::RegCreateKeyExA(key, subKey, reserved, keyClass, options, access, security,
                                       result, disposition);
        trackHandle(code, result);
    }
    r.result = code;
    record(r);
    return code;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size) {
    OsCallRecord r = entry(DUZ_RegQueryValueExA, key, name);
    if (size) r.count = *size;
    LONG code;
    if (!planned(DUZ_RegQueryValueExA, &code))
        code = target::RegQueryValueExA(key, name, reserved, type, data, size);
    r.result = code;
    record(r);
    return code;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size) {
    OsCallRecord r = entry(DUZ_RegSetValueExA, key, name);
    r.number = type;
    r.count = size;
    if (data) r.data.assign(data, data + size);
    LONG code;
    if (!planned(DUZ_RegSetValueExA, &code))
        code = target::RegSetValueExA(key, name, reserved, type, data, size);
    r.result = code;
    record(r);
    return code;
}

LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD size) {
    OsCallRecord r = entry(DUZ_RegEnumKeyA, key, nullptr);
    r.number = index;
    r.count = size;
    LONG code;
    if (!planned(DUZ_RegEnumKeyA, &code)) code = target::RegEnumKeyA(key, index, name, size);
    r.result = code;
    record(r);
    return code;
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    OsCallRecord r = entry(DUZ_RegEnumValueA, key, nullptr);
    r.number = index;
    if (nameSize) r.count = *nameSize;
    LONG code;
    if (!planned(DUZ_RegEnumValueA, &code))
        code = target::RegEnumValueA(key, index, name, nameSize, reserved, type, data, dataSize);
    r.result = code;
    record(r);
    return code;
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    OsCallRecord r = entry(DUZ_RegDeleteKeyA, key, subKey);
    LONG code;
    if (!planned(DUZ_RegDeleteKeyA, &code)) code = target::RegDeleteKeyA(key, subKey);
    r.result = code;
    record(r);
    return code;
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
    OsCallRecord r = entry(DUZ_RegDeleteValueA, key, name);
    LONG code;
    if (!planned(DUZ_RegDeleteValueA, &code)) code = target::RegDeleteValueA(key, name);
    r.result = code;
    record(r);
    return code;
}

LONG RegCloseKey(HKEY key) {
    OsCallRecord r = entry(DUZ_RegCloseKey, key, nullptr);
    LONG code;
    // A planned failure still closes the real handle, so long runs leak nothing.
    const bool fail = planned(DUZ_RegCloseKey, &code);
    const LONG real = target::RegCloseKey(key);
    untrackHandle(key);
    if (!fail) code = real;
    r.result = code;
    record(r);
    return code;
}

BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision) {
    OsCallRecord r = entry(DUZ_InitializeSecurityDescriptor, nullptr, nullptr);
    r.number = revision;
    LONG code;
    BOOL ok = FALSE;
    if (planned(DUZ_InitializeSecurityDescriptor, &code))
        setLastError(code);
    else
        ok = target::InitializeSecurityDescriptor(descriptor, revision);
    r.result = ok;
    record(r);
    return ok;
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH source, int sourceLength, LPSTR out,
                        int outLength, LPCCH defaultChar, LPBOOL usedDefault) {
    LONG code;
    if (planned(DUZ_WideCharToMultiByte, &code)) {
        setLastError(code);
        return 0;
    }
    return target::WideCharToMultiByte(codePage, flags, source, sourceLength, out, outLength,
                                       defaultChar, usedDefault);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH source, int sourceLength, LPWSTR out,
                        int outLength) {
    LONG code;
    if (planned(DUZ_MultiByteToWideChar, &code)) {
        setLastError(code);
        return 0;
    }
    return target::MultiByteToWideChar(codePage, flags, source, sourceLength, out, outLength);
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    LONG code;
    if (planned(DUZ_GetWindowsDirectoryA, &code)) {
        setLastError(code);
        return 0;
    }
    return target::GetWindowsDirectoryA(buffer, size);
}

LRESULT SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout, PDWORD_PTR result) {
    LONG code;
    if (planned(DUZ_SendMessageTimeoutA, &code)) {
        setLastError(code);
        return 0;
    }
    return target::SendMessageTimeoutA(window, message, wParam, lParam, flags, timeout, result);
}

void* malloc(size_t size) {
    LONG code;
    if (planned(DUZ_malloc, &code)) return nullptr;
    void* block = target::malloc(size);
    if (block) {
        State& s = state();
        std::lock_guard<std::recursive_mutex> lock(s.mutex);
        s.blocks[block] = size;
    }
    return block;
}

void free(void* block) {
    LONG code;
    planned(DUZ_free, &code);
    if (block) {
        State& s = state();
        std::lock_guard<std::recursive_mutex> lock(s.mutex);
        s.blocks.erase(block);
    }
    target::free(block);
}

int chdir(const char* path) {
    LONG code;
    if (planned(DUZ_chdir, &code)) {
        errno = static_cast<int>(code);
        return -1;
    }
    return target::chdir(path);
}

int stat(const char* path, FileStatus* status) {
    LONG code;
    if (planned(DUZ_stat, &code)) {
        errno = static_cast<int>(code);
        return -1;
    }
    return target::stat(path, status);
}

void perror(const char* message) {
    LONG code;
    planned(DUZ_perror, &code);
    target::perror(message);
}

const char* getenv(const char* name) {
    LONG code;
    if (planned(DUZ_getenv, &code)) return nullptr;
    return target::getenv(name);
}

int putenv(const char* text) {
    LONG code;
    if (planned(DUZ_putenv, &code)) {
        errno = static_cast<int>(code);
        return -1;
    }
    return target::putenv(text);
}

void lockEnvironment() {
    LONG code;
    planned(DUZ_lockEnvironment, &code);
    target::lockEnvironment();
}

void unlockEnvironment() {
    LONG code;
    planned(DUZ_unlockEnvironment, &code);
    target::unlockEnvironment();
}

}  // namespace os
