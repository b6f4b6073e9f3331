// Direct registry access through the os layer, for setting up what a test needs and checking
// what a routine under test did, without relying on the library's own routines.
#pragma once

#include <string>
#include <vector>

#include "os.h"

struct RawValue {
    LONG result = ERROR_FILE_NOT_FOUND;  // of opening the key or querying the value
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

// The type and every byte of a value; a null or empty name reads the default value.
RawValue readRawValue(HKEY root, const std::string& path, const char* name);
// Creates the key as needed (without a class text) and writes the value.
LONG writeRawValue(HKEY root, const std::string& path, const char* name, DWORD type,
                   const std::vector<BYTE>& bytes);
// Creates the key and every missing key on its path, with the class text given (or none).
LONG createRawKey(HKEY root, const std::string& path, const char* keyClass = nullptr);
bool rawKeyExists(HKEY root, const std::string& path);

// The text's bytes followed by its terminating zero byte.
std::vector<BYTE> textBytes(const std::string& text);
// Bytes written as a literal that may hold zero bytes: bytesOf("a\0b", 3).
std::vector<BYTE> bytesOf(const char* data, size_t size);
