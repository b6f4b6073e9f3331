// The ANSI code page the tests run in, text of its own to test with, and its conversions as
// the oracle for what the library must give: the target's own (Wine's under wine64, the
// stand-in's on Linux), called the way the library calls them.
#pragma once

#include <string>
#include <vector>

#include "os.h"

// GetACP() on Windows; on Linux the code page whose conversions the stand-in's CP_ACP gives.
UINT ansiCodePage();

struct CodePageText {
    UINT codePage;
    const char* language;
    std::u16string text;   // characters of the code page's own, ASCII among them
    std::string bytes;     // the text in the code page, as its published table has it
    // A file name of the code page's own characters. A name whose last byte is a trail byte
    // 0x5C is not found by Wine's _stat, which takes that byte for a closing backslash.
    std::u16string name;
    // Characters the code page has no byte for, some with a best-fit character, some without.
    std::u16string foreign;
};

// The text of the code page the tests run in; the 1252 one for a code page not listed.
const CodePageText& codePageText();
// Every code page listed, for tests that convert in a code page given by number.
const std::vector<CodePageText>& codePageTexts();

// Whether every character of the code page is one byte: no byte starts a longer one.
bool isSingleByte(UINT codePage);

// WideCharToMultiByte in the code page, no flags and no default character, no terminator.
std::string toAnsi(const std::u16string& text, UINT codePage = CP_ACP);
// MultiByteToWideChar with MB_PRECOMPOSED of the bytes up to their first zero byte, as the
// library reads a value: the size asked with length -1, then converted, terminator dropped.
std::u16string fromAnsi(const std::string& bytes, UINT codePage = CP_ACP);
// The characters of a text, one by one (a surrogate pair is one).
std::vector<std::u16string> charactersOf(const std::u16string& text);
// U+XXXX of each unit, for traces.
std::string unitsOf(const std::u16string& text);
// The bytes the JVM's GetStringUTFChars gives for a text: modified UTF-8, each UTF-16 unit on
// its own, U+0000 as C0 80.
std::string modifiedUtf8(const std::u16string& text);
