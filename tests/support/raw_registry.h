// The registry test helper: direct registry access through the os layer, for setting up what a
// test needs and checking what a routine under test did, without relying on the library's own
// routines. Every test folder uses these.
#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "os.h"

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

struct RawValue {
    LONG result = ERROR_FILE_NOT_FOUND;  // of opening the key or querying the value
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

// The type and every byte of a value; a null or empty name reads the default value.
RawValue readRawValue(HKEY root, const std::string& path, const char* name);
// Creates the key as needed (without a class text) and writes the value. A zero byte follows
// the bytes in memory, where a string write may look for its terminator.
LONG writeRawValue(HKEY root, const std::string& path, const char* name, DWORD type,
                   const std::vector<BYTE>& bytes);
// Creates the key and every missing key on its path, with the class text given (or none).
LONG createRawKey(HKEY root, const std::string& path, const char* keyClass = nullptr);
bool keyExists(HKEY root, const std::string& path);
// The names of the key's subkeys in the order RegEnumKeyA gives them; none when it cannot be
// opened.
std::vector<std::string> subkeyNames(HKEY root, const std::string& path);

// A value's type and bytes, or nothing when the key or the value is missing.
struct ReadValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    bool operator==(const ReadValue& other) const {
        return type == other.type && data == other.data;
    }
};
std::optional<ReadValue> readValue(HKEY root, const std::string& path, const std::string& name);
// The same through the wide functions, which give string data in UTF-16.
std::optional<ReadValue> readWideValue(HKEY root, const std::u16string& path,
                                       const std::u16string& name);
// A text's UTF-16LE bytes followed by its terminating zero character.
std::vector<BYTE> wideTextBytes(const std::u16string& text);
// The value's type and its bytes in hex, or "(missing)", for messages.
std::string describe(const std::optional<ReadValue>& value);
// writeRawValue, expecting it to succeed; a failure names the caller's line.
void setValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
              const std::vector<BYTE>& bytes,
              std::source_location caller = std::source_location::current());

// The same below TestKey's root, each expecting success and naming the caller's line when it
// fails: createKey makes the key and every missing key on its path with an empty class text,
// setValue and setString (a REG_SZ with its zero byte) create the key first.
void createKey(const std::string& path,
               std::source_location caller = std::source_location::current());
void setValue(const std::string& path, const std::string& name, DWORD type,
              const std::vector<BYTE>& bytes,
              std::source_location caller = std::source_location::current());
void setString(const std::string& path, const std::string& name, const std::string& text,
               std::source_location caller = std::source_location::current());
bool keyExists(const std::string& path);

// The text's bytes followed by its terminating zero byte.
std::vector<BYTE> textBytes(const std::string& text);
// The bytes of the text; a literal that holds zero bytes is given as "a\0b"sv.
std::vector<BYTE> bytesOf(std::string_view text);
