// The runtime library's environment: its own copy of the process environment, taken when the
// library is loaded, with one entry per name and names matched without regard to ASCII letter
// case, as Windows holds a name once whatever its case. One process-wide recursive lock guards
// every lookup and change, and lets a caller hold it across a lookup and the copying of its
// result.
//
// The copy is also what stands in for the operating system's process environment: a change
// is never written to `environ`. setenv and unsetenv rewrite `environ` while the host's other
// threads may read it (a process start or a getenv elsewhere then reads freed memory), and the
// C library never frees the texts they replace. Children that the host starts therefore see
// the environment the process was started with.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <string_view>

#include "target.h"

extern char** environ;

namespace {

// Names and values of this many bytes or more are refused, as Windows refuses them.
constexpr size_t kLengthLimit = 32767;

struct Environment {
    std::recursive_mutex lock;
    // Entries "name=value"; a list, so that the text of one entry stays where it is while
    // others are added or removed.
    std::list<std::string> entries;
};

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view nameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

std::list<std::string>::iterator find(Environment& e, std::string_view name) {
    for (auto it = e.entries.begin(); it != e.entries.end(); ++it)
        if (sameName(nameOf(*it), name)) return it;
    return e.entries.end();
}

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
                    made->entries.emplace_back(*entry);
        } catch (...) {
            // Out of memory at load: the copy holds what fitted.
        }
        return made;
    }();
    return *e;
}

[[maybe_unused]] const bool copiedAtLoad = (environment(), true);

}  // namespace

namespace target {

void lockEnvironment() { environment().lock.lock(); }

void unlockEnvironment() { environment().lock.unlock(); }

// The first entry that begins with the name, in any letter case, followed by "=".
const char* getenv(const char* name) {
    if (!name) return nullptr;
    const size_t length = std::strlen(name);
    if (length >= kLengthLimit) return nullptr;
    Environment& e = environment();
    std::lock_guard<std::recursive_mutex> hold(e.lock);
    for (const std::string& entry : e.entries)
        if (entry.size() > length && entry[length] == '=' &&
            strncasecmp(entry.c_str(), name, length) == 0)
            return entry.c_str() + length + 1;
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
    if (name.size() >= kLengthLimit || value.size() >= kLengthLimit) return -1;
    Environment& e = environment();
    std::lock_guard<std::recursive_mutex> hold(e.lock);
    try {
        // The entry's text is replaced in place or freed, so memory does not grow with the
        // number of changes.
        const auto match = find(e, name);
        if (match != e.entries.end()) {
            if (value.empty())
                e.entries.erase(match);
            else
                *match = whole;
        } else if (!value.empty()) {
            e.entries.emplace_back(whole);
        }
    } catch (...) {
        return -1;
    }
    return 0;
}

}  // namespace target
