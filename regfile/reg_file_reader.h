// Reading the export format of the Windows registry editor, for every place that loads such a
// file: "Windows Registry Editor Version 5.00" files as UTF-16LE after its byte-order mark or
// as UTF-8 with or without one, "REGEDIT4" files in an ANSI code page that the caller
// decodes. Plain code that allocates nothing and throws nothing: the caller gives the buffers,
// and the reader hands each change it finds to the caller, pointing into those buffers.
#pragma once

#include <cstddef>

#include "os.h"

namespace duz::regfile {

// The longest key name and value name that the registry holds, in UTF-16 units.
constexpr size_t MAX_KEY_NAME_UNITS = 256;
constexpr size_t MAX_VALUE_NAME_UNITS = 16383;
// The most names a key path may hold below its root: Windows keeps no key deeper than 512
// levels, so a file that names one could not be imported there.
constexpr size_t MAX_KEY_DEPTH = 512;

// Where a file is wrong: its line, counted from 1, and what is wrong there.
struct Problem {
    size_t line = 0;
    const char* what = "";
};

// Decodes a REGEDIT4 file's bytes of the ANSI code page into at most `size` UTF-16 units at
// `text`; returns how many it wrote, 0 when it could not decode them (such a file is never
// empty).
using AnsiDecoder = size_t (*)(const BYTE* bytes, size_t size, char16_t* text);

// Decodes the file's bytes into `text`, which has room for `size` units: true with the
// number of units in `length`, or false with the problem. A text that holds a zero character
// is a problem, so a zero never stands for anything but the end.
bool decodeText(const BYTE* bytes, size_t size, AnsiDecoder decodeAnsi, char16_t* text,
                size_t* length, Problem* problem);

// One change that a file makes. A key line opens (creates) its key; the value changes that
// follow it apply to that key.
struct Change {
    enum Kind { createKey, deleteKey, setValue, deleteValue };
    Kind kind = createKey;
    // The keys: the predefined handle's number less 0x80000000, and the path below it, its
    // names separated by backslashes, none empty or longer than MAX_KEY_NAME_UNITS, and at most
    // MAX_KEY_DEPTH of them; an empty path names the root itself.
    int root = 0;
    const char16_t* path = nullptr;
    size_t pathLength = 0;
    // The values: the name (empty for the default value) and, to set, the type and data.
    const char16_t* name = nullptr;
    size_t nameLength = 0;
    DWORD type = REG_NONE;
    const BYTE* data = nullptr;
    size_t size = 0;
    // Whether string-typed data is UTF-16LE, as quoted strings and version 5 hex data are; a
    // REGEDIT4 file's hex data of a string type is in its ANSI code page.
    bool wideText = true;
    // The line the change begins on, counted from 1, for a caller that reports where a change
    // it could not make stands.
    size_t line = 0;
};

// Takes one change; false stops the reading.
using Receiver = bool (*)(void* context, const Change& change);

enum class Outcome { read, badText, stopped };

// Reads the decoded text line by line, handing each change to the receiver in the file's
// order; the text is overwritten as it goes, so the changes point into it. Outcome::badText
// comes with the problem; the changes handed out before it are the file's up to its line, so a
// caller that must load a file whole or not at all reads it twice: once to check, once to apply.
Outcome readText(char16_t* text, size_t length, Receiver receive, void* context,
                 Problem* problem);

// The root key names that a file may use, in the order of the registry editor's tree, each
// with its predefined handle's number less 0x80000000.
struct RootName {
    const char* name;
    int root;
};
extern const RootName ROOT_NAMES[5];

}  // namespace duz::regfile
