// The ANSI code page of the process (what CP_ACP means), chosen once, at first use, the way
// Wine chooses it: from the first non-empty one of LC_ALL, LC_CTYPE and LANG, whose language,
// territory and modifier give the code page through the locales of code_pages.h (1252 for a
// locale none names). DUZ64IZU221_CODEPAGE names one of the supported code pages outright
// (65001 for UTF-8, which Wine gives a program that asks for it in its manifest).
#pragma once

#include "target.h"

namespace duz::codepage {

// The code pages the stand-ins convert.
bool isSupported(UINT codePage);

// The choice from the given variables (null or empty when unset), without reading the
// environment.
UINT chooseCodePage(const char* requested, const char* lcAll, const char* lcCtype,
                    const char* lang);

// The ANSI code page of this process, read from the environment on first use.
UINT activeCodePage();

// The ANSI code page of the system's own programs, such as the registry editor: the active
// one, but for UTF-8, which only a program's manifest asks for; then the locale's.
UINT systemCodePage();

}  // namespace duz::codepage
