// The registry test helper: direct registry access through the os layer, for setting up what a
// test needs and checking what a routine under test did, without relying on the library's own
// routines. Every test folder uses these.
#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "os.h"
#include "utf16_bytes.h"

// A handle that closes itself at the end of the scope.
struct OpenedKey {
    HKEY handle = nullptr;
    OpenedKey() = default;
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    ~OpenedKey() { close(); }
    void close() {
        if (handle) os::RegCloseKey(handle);
        handle = nullptr;
    }
};

// Opens a key, by default with every access right, or creates it (and every missing key on
// its path) and opens it with every access right; the result of the call.
LONG openKey(HKEY root, const std::string& path, OpenedKey* opened, REGSAM access = KEY_ALL_ACCESS);
LONG createAndOpenKey(HKEY root, const std::string& path, OpenedKey* opened,
                      const char* keyClass = nullptr, DWORD* disposition = nullptr);

// A value as the registry holds it, or the result that said it could not be read: a missing
// key or value, RawValue{}, is the result 2 with no type and no bytes.
struct RawValue {
    LONG result = ERROR_FILE_NOT_FOUND;  // of opening the key or querying the value
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
    bool operator==(const RawValue&) const = default;
};
// A value that was read: the result 0 with the type and the bytes.
RawValue storedValue(DWORD type, std::vector<BYTE> bytes);

// The type and every byte of a value; a null or empty name reads the default value.
RawValue readRawValue(HKEY root, const std::string& path, const char* name);
// The same through the wide functions, which give string data in UTF-16.
RawValue readWideValue(HKEY root, const std::u16string& path, const std::u16string& name);
// The value's type and its bytes in hex, or the result of a failed read, for messages.
std::string describe(const RawValue& value);
// Creates the key and every missing key on its path as needed (without a class text) and
// writes the value; the result, for the tests that look at it. A zero byte follows the bytes
// in memory, where a string write may look for its terminator. A null or empty name writes the
// default value.
LONG writeRawValue(HKEY root, const std::string& path, const char* name, DWORD type,
                   const std::vector<BYTE>& bytes);
// writeRawValue, expecting it to succeed; a failure names the caller's line.
void setValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
              const std::vector<BYTE>& bytes,
              std::source_location caller = std::source_location::current());
// Creates the key and every missing key on its path, with the class text given (or none); the
// result, for the tests that look at it.
LONG createRawKey(HKEY root, const std::string& path, const char* keyClass = nullptr);
// createRawKey, expecting it to succeed; a failure names the caller's line.
void createKey(HKEY root, const std::string& path, const char* keyClass = nullptr,
               std::source_location caller = std::source_location::current());
bool keyExists(HKEY root, const std::string& path);
// The names of the key's subkeys in the order RegEnumKeyA gives them; none when it cannot be
// opened.
std::vector<std::string> subkeyNames(HKEY root, const std::string& path);


// The text's bytes followed by its terminating zero byte.
std::vector<BYTE> textBytes(const std::string& text);
// The bytes of the text; a literal that holds zero bytes is given as "a\0b"sv.
std::vector<BYTE> bytesOf(std::string_view text);
