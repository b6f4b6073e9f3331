// The call log of the fault-injecting os layer, for tests linked with it directly.
#pragma once

#include <string>
#include <vector>

#include "fault_layer.h"
#include "os.h"

struct OsCallRecord {
    DuzOsCall call;
    HKEY key = nullptr;        // the key handle the call was given
    bool textNull = true;      // the subkey path or value name was a null pointer
    std::string text;          // the subkey path or value name
    std::u16string wideText;   // the same, given to a wide function
    DWORD number = 0;          // access mask (open, create), registry type (set), index (enum),
                               // information class (NtQueryKey), message (SendMessageTimeoutA)
    DWORD count = 0;           // byte count (set), buffer size (enum key, query, NtQueryKey),
                               // timeout (SendMessageTimeoutA)
    std::string keyClass;      // class text (create)
    std::u16string wideKeyClass;  // the same, given to RegCreateKeyExW
    DWORD options = 0;         // options (open, create), flags (SendMessageTimeoutA, MoveFileExW)
    HWND window = nullptr;     // the window a message was sent to
    bool hasSecurity = false;  // create: a security attributes record was given
    SECURITY_ATTRIBUTES security{};
    std::vector<BYTE> data;    // data (set)
    LONG result = 0;           // what the call returned, as a number
};

// Every call since the last reset, in order.
std::vector<OsCallRecord> duzFaultCalls();
// Only the calls of one function.
std::vector<OsCallRecord> duzFaultCallsOf(DuzOsCall call);
