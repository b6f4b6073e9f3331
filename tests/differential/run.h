// The state of one differential run and the operations it draws from.
#pragma once

#include <string>
#include <vector>

#include "generator.h"
#include "transcript.h"

constexpr int SLOT_COUNT = 4;

struct Run {
    Prng prng;
    Transcript out;
    NamePool names;
    std::string base;            // the run's private key, below HKEY_CURRENT_USER
    HKEY slots[SLOT_COUNT] = {}; // keys held open across operations
    uint32_t index = 0;          // number of the operation under way
};

// The path below HKEY_CURRENT_USER of a path below the run's key.
std::string fullPath(const Run& run, const std::string& relative);

// A buffer of the given size followed by 16 guard bytes, all preset to GUARD_BYTE, so that a
// byte written past the size, or one left unwritten, shows in the transcript.
std::vector<BYTE> guardedBuffer(size_t size);
constexpr size_t GUARD_SIZE = 16;

// Operations through the os layer, on keys held in slots or opened for the one operation.
void rawCreateKey(Run& run);
void rawOpenKey(Run& run);
void rawCloseKey(Run& run);
void rawSetValue(Run& run);
void rawQueryValue(Run& run);
void rawEnumKey(Run& run);
void rawEnumValue(Run& run);
void rawDeleteKey(Run& run);
void rawDeleteValue(Run& run);

// Operations through the registry library, on paths below the run's key.
void libSetValueBytes(Run& run);
void libSetValueOfKind(Run& run);
void libSetExpandString(Run& run);
void libGetValue(Run& run);
void libGetValueOfKind(Run& run);
void libCreateKey(Run& run);
void libKeyExists(Run& run);
void libDeleteKey(Run& run);
void libDeleteEmptyKey(Run& run);
void libDeleteValue(Run& run);
void libListSubKeys(Run& run);
void libListValueNames(Run& run);
void libDeleteTree(Run& run);
void libCopyTree(Run& run);
void libReplaceTree(Run& run);

// Everything below the run's key, key by key, value by value, as enumeration gives it.
void dumpTree(Run& run);

// Brings the registry files into the registry as the target's registry editor does, then
// shows the tree below the key (below HKEY_CURRENT_USER) that they made, and removes it.
int importFiles(Run& run, const char* key, char** files, int count);

// Removes the key that the name gives below the parent, with everything below it, one name at
// a time; true when it is gone.
bool removeTree(HKEY parent, const std::string& name);
