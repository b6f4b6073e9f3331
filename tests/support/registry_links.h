// Registry links for the tests that must show a routine never follows one below the key it was
// given. Every call goes through the os layer directly, under TestKey's root.
#pragma once

#include <string>

// Makes path a registry link to target (both below TestKey's root), as Windows links its own
// keys: a key created with REG_OPTION_CREATE_LINK holding the target's full name (as NtQueryKey
// tells it) in a REG_LINK value "SymbolicLinkValue", in UTF-16 without a terminator. Only Wine
// makes links; the stand-in makes a plain key with that value.
void makeLink(const std::string& path, const std::string& target);
// Whether path is such a link: opened as itself, it holds the REG_LINK value; and its target's
// full name (empty when it is no link).
bool isLink(const std::string& path);
std::u16string linkTarget(const std::string& path);
// The registry's full name of the key at path below TestKey's root.
std::u16string fullName(const std::string& path);
