// Recording, fault-injecting binding of the os layer. Every function of the os layer's list is
// bound by one generic wrapper: the call is counted and logged, may be made to fail as planned
// (in the way the list says the function reports failure), and otherwise goes on to the
// target's facility. What a test reads of a call beyond its result, and the handles and
// blocks that a call hands out or releases, are told per function below.
#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <mutex>
#include <type_traits>

#include "fault_record.h"
#include "fault_registry.h"
#include "target.h"

namespace {

struct Plan {
    int nth;
    LONG code;
    bool everyAfter;
};

// The log keeps the newest calls only, so long runs need no resets to stay small.
constexpr size_t LOG_CAPACITY = 1 << 16;

struct State {
    std::recursive_mutex mutex;
    int counts[DUZ_OS_CALL_COUNT] = {};
    std::multimap<int, Plan> plans;  // by function
    std::deque<OsCallRecord> log;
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
    if (s.log.size() == LOG_CAPACITY) s.log.pop_front();
    s.log.push_back(std::move(r));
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

void trackBlock(void* block, size_t size) {
    if (!block) return;
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.blocks[block] = size;
}

void untrackBlock(void* block) {
    if (!block) return;
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.blocks.erase(block);
}

void setLastError(LONG code) {
#ifdef _WIN32
    SetLastError(static_cast<DWORD>(code));
#else
    errno = static_cast<int>(code);
#endif
}

template <DuzOsCall C>
struct Call {};

// What a test reads of a call. By default only which function it was and its result.
template <DuzOsCall C, class... A>
void describe(Call<C>, OsCallRecord&, A...) {}

void setText(OsCallRecord& r, LPCSTR text) {
    r.textNull = text == nullptr;
    if (text) r.text = text;
}

void setText(OsCallRecord& r, LPCWSTR text) {
    r.textNull = text == nullptr;
    for (; text && *text; ++text) r.wideText.push_back(static_cast<char16_t>(*text));
}

void setClass(OsCallRecord& r, LPCSTR keyClass) {
    if (keyClass) r.keyClass = keyClass;
}

void setClass(OsCallRecord& r, LPCWSTR keyClass) {
    for (; keyClass && *keyClass; ++keyClass)
        r.wideKeyClass.push_back(static_cast<char16_t>(*keyClass));
}

// Whether C is one of the functions listed: the ANSI and the wide form of a function are
// described, and their handles tracked, by one overload whose Text stands for the character.
template <DuzOsCall C, DuzOsCall... Of>
concept OneOf = ((C == Of) || ...);

template <DuzOsCall C, class Text>
    requires OneOf<C, DUZ_RegConnectRegistryA, DUZ_RegConnectRegistryW>
void describe(Call<C>, OsCallRecord& r, const Text* machine, HKEY key, PHKEY) {
    r.key = key;
    setText(r, machine);
}

template <DuzOsCall C, class Text>
    requires OneOf<C, DUZ_RegOpenKeyExA, DUZ_RegOpenKeyExW>
void describe(Call<C>, OsCallRecord& r, HKEY key, const Text* subKey, DWORD options,
              REGSAM access, PHKEY) {
    r.key = key;
    setText(r, subKey);
    r.options = options;
    r.number = access;
}

template <DuzOsCall C, class Text>
    requires OneOf<C, DUZ_RegCreateKeyExA, DUZ_RegCreateKeyExW>
void describe(Call<C>, OsCallRecord& r, HKEY key, const Text* subKey, DWORD, Text* keyClass,
              DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY, LPDWORD) {
    r.key = key;
    setText(r, subKey);
    setClass(r, keyClass);
    r.options = options;
    r.number = access;
    r.hasSecurity = security != nullptr;
    if (security) r.security = *security;
}

template <DuzOsCall C, class Text>
    requires OneOf<C, DUZ_RegQueryValueExA, DUZ_RegQueryValueExW>
void describe(Call<C>, OsCallRecord& r, HKEY key, const Text* name, LPDWORD, LPDWORD, LPBYTE,
              LPDWORD size) {
    r.key = key;
    setText(r, name);
    if (size) r.count = *size;
}

template <DuzOsCall C, class Text>
    requires OneOf<C, DUZ_RegSetValueExA, DUZ_RegSetValueExW>
void describe(Call<C>, OsCallRecord& r, HKEY key, const Text* name, DWORD, DWORD type,
              const BYTE* data, DWORD size) {
    r.key = key;
    setText(r, name);
    r.number = type;
    r.count = size;
    if (data) r.data.assign(data, data + size);
}

void describe(Call<DUZ_RegEnumKeyExW>, OsCallRecord& r, HKEY key, DWORD index, LPWSTR,
              LPDWORD nameSize, LPDWORD, LPWSTR, LPDWORD, PFILETIME) {
    r.key = key;
    r.number = index;
    if (nameSize) r.count = *nameSize;
}

void describe(Call<DUZ_RegEnumKeyA>, OsCallRecord& r, HKEY key, DWORD index, LPSTR, DWORD size) {
    r.key = key;
    r.number = index;
    r.count = size;
}

template <DuzOsCall C, class Text>
    requires OneOf<C, DUZ_RegEnumValueA, DUZ_RegEnumValueW>
void describe(Call<C>, OsCallRecord& r, HKEY key, DWORD index, Text*, LPDWORD nameSize, LPDWORD,
              LPDWORD, LPBYTE, LPDWORD) {
    r.key = key;
    r.number = index;
    if (nameSize) r.count = *nameSize;
}

template <DuzOsCall C, class Text>
    requires OneOf<C, DUZ_RegDeleteKeyA, DUZ_RegDeleteKeyW, DUZ_RegDeleteValueA,
                   DUZ_RegDeleteValueW>
void describe(Call<C>, OsCallRecord& r, HKEY key, const Text* subKeyOrName) {
    r.key = key;
    setText(r, subKeyOrName);
}

void describe(Call<DUZ_RegQueryInfoKeyW>, OsCallRecord& r, HKEY key, LPWSTR, LPDWORD classSize,
              LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, PFILETIME) {
    r.key = key;
    if (classSize) r.count = *classSize;
}

void describe(Call<DUZ_RegCloseKey>, OsCallRecord& r, HKEY key) { r.key = key; }

void describe(Call<DUZ_NtQueryKey>, OsCallRecord& r, HANDLE key, KEY_INFORMATION_CLASS infoClass,
              PVOID, ULONG length, PULONG) {
    r.key = static_cast<HKEY>(key);
    r.number = static_cast<DWORD>(infoClass);
    r.count = length;
}

void describe(Call<DUZ_NtDeleteKey>, OsCallRecord& r, HANDLE key) {
    r.key = static_cast<HKEY>(key);
}

void describe(Call<DUZ_InitializeSecurityDescriptor>, OsCallRecord& r, PSECURITY_DESCRIPTOR,
              DWORD revision) {
    r.number = revision;
}

// The text a settings broadcast carries is its lParam.
void describe(Call<DUZ_SendMessageTimeoutA>, OsCallRecord& r, HWND window, UINT message, WPARAM,
              LPARAM lParam, UINT flags, UINT timeout, PDWORD_PTR) {
    r.window = window;
    r.number = message;
    r.options = flags;
    r.count = timeout;
    setText(r, reinterpret_cast<LPCSTR>(lParam));
}

// The existing file's name is the text, the flags the options.
void describe(Call<DUZ_MoveFileExW>, OsCallRecord& r, LPCWSTR existing, LPCWSTR, DWORD flags) {
    setText(r, existing);
    r.options = flags;
}

// What a call hands out when it succeeds, and what it releases: tracked until released.
template <DuzOsCall C, class R, class... A>
void handedOut(Call<C>, R, A...) {}

template <DuzOsCall C, class Text>
    requires OneOf<C, DUZ_RegConnectRegistryA, DUZ_RegConnectRegistryW>
void handedOut(Call<C>, LONG result, const Text*, HKEY, PHKEY handle) {
    trackHandle(result, handle);
}

template <DuzOsCall C, class Text>
    requires OneOf<C, DUZ_RegOpenKeyExA, DUZ_RegOpenKeyExW>
void handedOut(Call<C>, LONG result, HKEY, const Text*, DWORD, REGSAM, PHKEY handle) {
    trackHandle(result, handle);
}

template <DuzOsCall C, class Text>
    requires OneOf<C, DUZ_RegCreateKeyExA, DUZ_RegCreateKeyExW>
void handedOut(Call<C>, LONG result, HKEY, const Text*, DWORD, Text*, DWORD, REGSAM,
               LPSECURITY_ATTRIBUTES, PHKEY handle, LPDWORD) {
    trackHandle(result, handle);
}

void handedOut(Call<DUZ_malloc>, void* block, size_t size) { trackBlock(block, size); }

// Released before the real call, so that a handle or address handed out again at once by
// another thread is not mistaken for this one.
template <DuzOsCall C, class... A>
void released(Call<C>, A...) {}

void released(Call<DUZ_RegCloseKey>, HKEY key) { untrackHandle(key); }

void released(Call<DUZ_free>, void* block) { untrackBlock(block); }

template <class R>
LONG resultNumber(R result) {
    if constexpr (std::is_pointer_v<R>)
        return result != nullptr ? 1 : 0;
    else
        return static_cast<LONG>(result);
}

enum Failure { FAILS_BY_RESULT, FAILS_BY_RELEASE, FAILS_BY_ZERO, FAILS_BY_MINUS_ONE, FAILS_BY_NULL,
               NEVER_FAILS };

// A planned failure, reported the way the function reports one.
template <Failure F, class R>
R failure(LONG code) {
    if constexpr (F == FAILS_BY_RESULT || F == FAILS_BY_RELEASE) {
        return static_cast<R>(code);
    } else if constexpr (F == FAILS_BY_MINUS_ONE) {
        errno = static_cast<int>(code);
        return static_cast<R>(-1);
    } else {
        setLastError(code);
        return R{};
    }
}

template <DuzOsCall C, Failure F, class R, class... P>
R intercept(R (*real)(P...), std::type_identity_t<P>... args) {
    OsCallRecord r;
    r.call = C;
    describe(Call<C>{}, r, args...);
    LONG code = 0;
    const bool fail = planned(C, &code) && F != NEVER_FAILS;
    released(Call<C>{}, args...);
    if constexpr (std::is_void_v<R>) {
        real(args...);
        record(std::move(r));
    } else {
        R result{};
        if (fail && F != FAILS_BY_RELEASE) {
            result = failure<F, R>(code);
        } else {
            result = real(args...);
            handedOut(Call<C>{}, result, args...);
            if (fail) result = failure<F, R>(code);
        }
        r.result = resultNumber(result);
        record(std::move(r));
        return result;
    }
}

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

LONG duzFaultReadValue(HKEY root, const char* path, const char* name, BYTE* data, DWORD* size) {
    HKEY key = nullptr;
    LONG result = target::RegOpenKeyExA(root, path, 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS) return result;
    result = target::RegQueryValueExA(key, name, nullptr, nullptr, data, size);
    target::RegCloseKey(key);
    return result;
}

int duzFaultLastCall(int call, DuzFaultCall* out) {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    for (auto it = s.log.rbegin(); it != s.log.rend(); ++it) {
        if (it->call != call) continue;
        out->window = reinterpret_cast<uintptr_t>(it->window);
        out->number = it->number;
        out->count = it->count;
        out->options = it->options;
        out->textNull = it->textNull;
        it->text.copy(out->text, sizeof out->text - 1);
        out->text[std::min(it->text.size(), sizeof out->text - 1)] = '\0';
        return 1;
    }
    return 0;
}

std::vector<OsCallRecord> duzFaultCalls() {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return std::vector<OsCallRecord>(s.log.begin(), s.log.end());
}

std::vector<OsCallRecord> duzFaultCallsOf(DuzOsCall call) {
    std::vector<OsCallRecord> out;
    for (const OsCallRecord& r : duzFaultCalls())
        if (r.call == call) out.push_back(r);
    return out;
}

#define DUZ_FAULT_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__
namespace duz::os {
#define DUZ_FAULT_WRAPPER(result, name, params, args, failureKind)                        \
    result name params {                                                                  \
        return intercept<DUZ_##name, failureKind>(&target::name DUZ_FAULT_ARGUMENTS args); \
    }
DUZ_OS_FUNCTIONS(DUZ_FAULT_WRAPPER)
#undef DUZ_FAULT_WRAPPER
}  // namespace duz::os
