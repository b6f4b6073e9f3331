// The runtime library's environment: its own copy of the process environment, taken when the
// library is loaded, with one entry per name and names matched without regard to ASCII letter
// case, as Windows holds a name once whatever its case. One process-wide lock guards every
// lookup and change: a caller takes it shared (lockEnvironment) around a lookup and the copying
// of its result, so lookups on many threads run side by side; putenv takes it alone.
//
// The copy is also what stands in for the operating system's process environment: a change
// is never written to `environ`. setenv and unsetenv rewrite `environ` while the host's other
// threads may read it (a process start or a getenv elsewhere then reads freed memory), and the
// C library never frees the texts they replace. Children that the host starts therefore see
// the environment the process was started with.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "linux/locking/split_lock.h"
#include "target.h"

extern char** environ;

namespace {

// "name=value", and the length of the name, which no lookup has to measure again.
struct Entry {
    std::string text;
    size_t nameLength;
};

struct Environment {
    duz::stand_in::SplitLock lock;
    // In the order they were added. No pointer into an entry is kept past the lock, so the
    // texts may move when others are added or removed.
    std::vector<Entry> entries;
};

std::string_view nameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

bool sameName(const Entry& entry, std::string_view name) {
    return entry.nameLength == name.size() &&
           strncasecmp(entry.text.data(), name.data(), name.size()) == 0;
}

std::vector<Entry>::iterator find(Environment& e, std::string_view name) {
    for (auto it = e.entries.begin(); it != e.entries.end(); ++it)
        if (sameName(*it, name)) return it;
    return e.entries.end();
}

Entry entryOf(std::string_view text) { return Entry{std::string(text), nameOf(text).size()}; }

// Made on first use, which the initializer below places at load time; never destroyed, since
// calls may still come while the process exits.
Environment& environment() {
    static Environment* e = [] {
        auto* made = new Environment;
        try {
            // Of a name given more than once in different case, the first entry is kept.
            for (char** entry = environ; entry && *entry; ++entry)
                if (**entry != '=' && std::strchr(*entry, '=') &&
                    find(*made, nameOf(*entry)) == made->entries.end())
                    made->entries.push_back(entryOf(*entry));
        } catch (...) {
            // Out of memory at load: the copy holds what fitted.
        }
        return made;
    }();
    return *e;
}

[[maybe_unused]] const bool copiedAtLoad = (environment(), true);

}  // namespace

namespace duz::target {

void lockEnvironment() { environment().lock.lock_shared(); }

void unlockEnvironment() { environment().lock.unlock_shared(); }

// The first entry that begins with the name, in any letter case, followed by "=". The caller
// holds lockEnvironment across the call and its use of the result, which stays valid until
// the lock is released.
const char* getenv(const char* name) {
    if (!name) return nullptr;
    const size_t length = std::strlen(name);
    if (length >= os::TEXT_LIMIT) return nullptr;
    const std::vector<Entry>& entries = environment().entries;
    if (!std::memchr(name, '=', length)) {
        // The usual case: the whole name of an entry.
        for (const Entry& entry : entries)
            if (sameName(entry, std::string_view(name, length)))
                return entry.text.c_str() + length + 1;
        return nullptr;
    }
    for (const Entry& entry : entries)
        if (entry.text.size() > length && entry.text[length] == '=' &&
            strncasecmp(entry.text.c_str(), name, length) == 0)
            return entry.text.c_str() + length + 1;
    return nullptr;
}

// "name=value": a value replaces the entry of that name or is appended; an empty value removes
// the entry. An empty name, a missing "=" or an overlong name or value changes nothing.
int putenv(const char* text) {
    if (!text) return -1;
    const std::string_view whole(text);
    const size_t equals = whole.find('=');
    if (equals == 0 || equals == std::string_view::npos) return -1;
    const std::string_view name = whole.substr(0, equals);
    const std::string_view value = whole.substr(equals + 1);
    if (name.size() >= os::TEXT_LIMIT || value.size() >= os::TEXT_LIMIT) return -1;
    Environment& e = environment();
    std::unique_lock<duz::stand_in::SplitLock> hold(e.lock);
    try {
        // The entry's text is replaced in place or freed, so memory does not grow with the
        // number of changes.
        const auto match = find(e, name);
        if (match != e.entries.end()) {
            if (value.empty())
                e.entries.erase(match);
            else
                *match = entryOf(whole);
        } else if (!value.empty()) {
            e.entries.push_back(entryOf(whole));
        }
    } catch (...) {
        return -1;
    }
    return 0;
}

}  // namespace duz::target
