// Names, paths and string data as the ANSI registry functions take them. Wine converts each to
// UTF-16 before it looks at it (name_fold.h), so lengths count UTF-16 units, and a text of
// 32767 units or more (of its first 65534 bytes) cannot be converted, so it is refused with 87
// (ERROR_INVALID_PARAMETER) whatever it names.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "linux/codepage/registry_text.h"
#include "name_fold.h"
#include "target.h"
#include "wide_names.h"

namespace duz::stand_in {

// The most bytes of a text that Wine looks at when it checks whether the text converts.
constexpr size_t CHECKED_BYTES = 0xFFFE;

// The name in UTF-16; a null name and the empty one are the same.
inline Name wideName(LPCSTR name) { return name ? toUnits(name, std::strlen(name)) : Name(); }

// The same where it is only looked at, converted once: held on the stack up to the longest
// key name, so that a call converts its name without a heap block, and on the heap only
// beyond (a long value name).
class WideName {
public:
    explicit WideName(LPCSTR name) {
        if (!name) return;
        const size_t bytes = std::strlen(name);
        char16_t* units = units_;
        // Every unit takes at least one byte.
        if (bytes > STACK_UNITS) {
            heap_.reset(new char16_t[bytes]);
            units = heap_.get();
        }
        length_ = duz::codepage::registryToWide(name, bytes, units, bytes);
        convertible_ = (bytes <= CHECKED_BYTES
                            ? length_
                            : duz::codepage::registryToWide(name, CHECKED_BYTES, nullptr, 0)) <
                       os::TEXT_LIMIT;
    }
    WideName(const WideName&) = delete;
    WideName& operator=(const WideName&) = delete;
    // Whether the name converts: fewer than os::TEXT_LIMIT units in its first CHECKED_BYTES.
    bool convertible() const { return convertible_; }
    std::u16string_view units() const { return {heap_ ? heap_.get() : units_, length_}; }

private:
    static constexpr size_t STACK_UNITS = 256;
    char16_t units_[STACK_UNITS];
    std::unique_ptr<char16_t[]> heap_;
    size_t length_ = 0;
    bool convertible_ = true;
};

}  // namespace duz::stand_in
