// Writing the export format of the Windows registry editor, version 5, laid out as the editor
// lays out its exports, so that what is written reads back to the same keys and values and
// writes again to the same text. Plain code that allocates nothing and throws nothing: the
// text goes, piece by piece, to the caller's output.
#pragma once

#include <cstddef>

#include "os.h"

namespace duz::regfile {

// Takes the next units of the text; false when it cannot keep them, which ends the writing.
struct TextOutput {
    bool (*append)(void* context, const char16_t* units, size_t count);
    void* context;
};

// "Windows Registry Editor Version 5.00" and its line end: the file's first line.
bool writeHeader(TextOutput& out);
// The blank line and the "[path]" line that open a key; the path is the root's full name and
// the names below it, separated by backslashes.
bool writeKeyLine(TextOutput& out, const char16_t* path, size_t length);
// The line of one value, its name empty for the default value: a quoted string for REG_SZ
// text that reads back exactly, dword: for a REG_DWORD of four bytes, hex bytes otherwise,
// wrapped as the editor wraps them. String-typed data is given, and written, in UTF-16LE.
bool writeValueLine(TextOutput& out, const char16_t* name, size_t nameLength, DWORD type,
                    const BYTE* data, size_t size);
// The blank line that ends the file.
bool writeEnd(TextOutput& out);

// Whether a name can stand in the file: one holding a line break cannot.
bool isWritableName(const char16_t* name, size_t length);

}  // namespace duz::regfile
