// The conversions that Wine's registry applies to the names and string data of its ANSI
// functions. On the way in, the kernel's (RtlMultiByteToUnicodeN), not MultiByteToWideChar. It
// differs in a double-byte code page only: a lead byte takes the byte after it whatever it is,
// even 0, and a lead byte that ends the text stands for U+0000 (measured with Wine 8). On the
// way out, WideCharToMultiByte's, with the code page's own default character.
#pragma once

#include <cstddef>

namespace duz::codepage {

// The UTF-16 units of text in the ANSI code page: their count, with those that fit stored
// when output is not null.
size_t registryToWide(const char* text, size_t bytes, char16_t* output, size_t size);

// The bytes in the ANSI code page of count UTF-16 units that lie at units, at any alignment:
// their count, with all of them stored when output is not null and size holds them; when it
// does not, output is left as it was.
size_t registryToAnsi(const void* units, size_t count, char* output, size_t size);
// The same cut to size: the whole characters that fit stored, the bytes after them left as
// they were.
void registryToAnsiCut(const void* units, size_t count, char* output, size_t size);

}  // namespace duz::codepage
