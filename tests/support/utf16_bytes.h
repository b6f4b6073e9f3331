// A text's UTF-16LE bytes, as the registry and its files hold UTF-16, followed by its
// terminating zero character unless told otherwise. Header-only, for the fuzzers too.
#pragma once

#include <string_view>
#include <vector>

inline std::vector<unsigned char> utf16Bytes(std::u16string_view text, bool terminated = true) {
    std::vector<unsigned char> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    if (terminated) bytes.insert(bytes.end(), 2, 0);
    return bytes;
}
