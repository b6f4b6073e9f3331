// Registry files in the export format of the Windows registry editor, to seed the stand-in
// registry and to save it. "Windows Registry Editor Version 5.00" files are read as UTF-16LE
// with its byte-order mark, or as UTF-8 with or without one; "REGEDIT4" files in the ANSI code
// page, as the registry editor reads them. Their text reaches the registry as the registry
// editor puts it there: names and strings in UTF-16, and string-typed hex data as its UTF-16LE
// bytes (version 5) or converted from the ANSI code page (REGEDIT4).
//
// DUZ64IZU221_REGISTRY names files (separated by ':') that are loaded when the store is first
// used; DUZ64IZU221_REGISTRY_SAVE names a file that the whole registry is written to, in the
// version 5 format, when the process that made the store ends (a process forked from it
// without an exec does not save its copy).
#pragma once

#include <string>
#include <vector>

#include "key_store.h"
#include "reg_file_reader.h"

namespace duz::stand_in {

// The keys of the predefined handles 0x80000000 to 0x80000006, in that order.
constexpr int REG_FILE_ROOT_COUNT = 7;

// One change that a file makes, in the file's order. A key line creates its key; the value
// changes that follow it apply to that key.
struct RegFileChange {
    regfile::Change::Kind kind = regfile::Change::createKey;
    int root = 0;                   // for the keys: the predefined handle's number - 0x80000000
    std::vector<Name> path;  // for the keys: the names below the root
    Name name;               // for the values
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Where a file is wrong: its line, counted from 1, and what is wrong there.
struct RegFileProblem {
    size_t line = 0;
    std::string what;
};

// Reads the whole file: true with its changes, or false with the first problem (and changes
// left empty). Never reads past the size given. Throws std::bad_alloc, changes left empty,
// when memory runs out.
bool parseRegFile(const BYTE* bytes, size_t size, std::vector<RegFileChange>* changes,
                  RegFileProblem* problem);

// Makes the changes to the tree under the roots. A deleted key goes with its whole tree, but
// for the keys that predefined handles name and the keys that lead to them, which are only
// emptied. Needs the store lock alone when the roots are the store's.
void applyRegFile(const std::vector<RegFileChange>& changes, Key* const* roots);

// Reads the file found at the path, of at most 1 GiB, parses it and, when it is right, applies
// it to the tree under the roots, holding the lock alone while it does when one is given. A
// file that cannot be read, holds more or is wrong loads nothing, with one line to standard
// error naming the file as fileName (and the line and the problem where it is wrong). True
// when loaded. Running out of memory while parsing loads nothing, and while applying leaves
// what was applied; either writes its line. Anything that can be read works: a FIFO whose
// writer comes within two seconds of the open, a process substitution; one that no one writes
// to is reported.
bool loadRegFile(const char* fileName, const char* path, Key* const* roots,
                 SplitLock* lock) noexcept;

// Sets the roots to the store's keys of the predefined handles, in their order.
void storeRoots(Key** roots);

// Takes the next bytes of a file being written; false stops the writing.
using RegFileSink = bool (*)(void* context, const BYTE* bytes, size_t size);
// The keys and values that a file leaves out: whose name or the name of a key above them holds
// a line break, which the format cannot write; below a key whose name holds a zero character,
// which a key line cannot write (a value name writes it as \0); and those deeper than a file
// may hold.
struct RegFileLeftOut {
    size_t lineBreak = 0;
    size_t zero = 0;
    size_t tooDeep = 0;
};
// Writes the registry under the roots to the sink in the version 5 format: UTF-16LE with its
// byte-order mark, CRLF line ends, the roots in the registry editor's order, every key in the
// store's order of names, hex data wrapped as the registry editor wraps it; what it leaves out
// is added to *leftOut. False when the sink refused a piece; throws std::bad_alloc when memory
// runs out. Needs the store lock, shared at least, when the roots are the store's.
bool writeRegFile(Key* const* roots, RegFileSink sink, void* context, RegFileLeftOut* leftOut);
// Writes the store's registry to the file, replacing it atomically: the text goes to a new
// file made for it alone beside it (fresh_file.h), which is then renamed over it. False, with a
// line to standard error, when that fails, for want of memory too; the old file then stays as
// it was, and no new one. The lines name the file as shownName when one is given.
bool saveRegFile(const char* fileName, const char* shownName = nullptr) noexcept;

// Called once while the store is made, before anything else sees it: loads the files that
// DUZ64IZU221_REGISTRY names into the roots, and when DUZ64IZU221_REGISTRY_SAVE names a file,
// has the registry saved there when this process exits; relative names are found from the
// directory the process was in when the library was loaded (start_directory.h). Whatever goes
// wrong is written in a line and never thrown, so the store is made, and the files read, only
// once.
void seedStore(Key* const* roots) noexcept;

}  // namespace duz::stand_in
