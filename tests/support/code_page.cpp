#include "code_page.h"

#include <cstdio>

const std::vector<CodePageText>& codePageTexts() {
    static const std::vector<CodePageText> texts = {
        {1252, "Western European",
         u"caf\u00e9 \u00c6r\u00f8 \u00c0\u00c9\u00ce\u00d5\u00dc \u00df \u20ac\u2030",
         "caf\xE9 \xC6r\xF8 \xC0\xC9\xCE\xD5\xDC \xDF \x80\x89", u"caf\u00e9 \u00c6r\u00f8",
         u"\u0100\u0107\u0150\uff21\u4e2d\uac00\u0391\u0416"},
        // The single-byte code pages but 1252, each with a language of its own.
        {874, "Thai", u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22 ABC",
         "\xC0\xD2\xC9\xD2\xE4\xB7\xC2 ABC", u"\u0e44\u0e17\u0e22", u"\u00e9\u0100\u4e2d\u0416"},
        {1250, "Central European",
         u"Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144",
         "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1", u"\u0141\u00f3d\u017a",
         u"\u00f1\u4e2d\u0416\u03b1"},
        {1251, "Cyrillic", u"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440",
         "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0", u"\u041f\u0440\u0438\u0432\u0435\u0442",
         u"\u00e9\u4e2d\u03b1\u0100"},
        {1253, "Greek",
         u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \u03ba\u03cc\u03c3\u03bc\u03b5",
         "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1 \xEA\xFC\xF3\xEC\xE5",
         u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1", u"\u00e9\u4e2d\u0416\u0100"},
        {1254, "Turkish", u"\u0130stanbul \u011f\u00fc\u015f\u0131\u00f6\u00e7",
         "\xDDstanbul \xF0\xFC\xFE\xFD\xF6\xE7", u"I\u015f\u0131k", u"\u0416\u4e2d\u03b1\u0100"},
        {1255, "Hebrew", u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd",
         "\xF9\xEC\xE5\xED \xF2\xE5\xEC\xED", u"\u05e9\u05dc\u05d5\u05dd",
         u"\u0416\u4e2d\u03b1\u0100"},
        {1256, "Arabic",
         u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
         "\xE3\xD1\xCD\xC8\xC7 \xC8\xC7\xE1\xDA\xC7\xE1\xE3", u"\u0645\u0631\u062d\u0628\u0627",
         u"\u0416\u4e2d\u03b1\u0100"},
        {1257, "Baltic", u"\u0104\u017euolas \u0117jo \u012f \u0161il\u0105",
         "\xC0\xFEuolas \xEBjo \xE1 \xF0il\xE0", u"\u0104\u017euolas",
         u"\u0416\u4e2d\u03b1\u00f1"},
        // Vietnamese letters as 1258 has them: a letter and a combining tone mark, which neither
        // direction composes; a precomposed letter has no byte (U+1EC7).
        {1258, "Vietnamese", u"Ti\u00ea\u0301ng Vi\u00ea\u0323t", "Ti\xEA\xECng Vi\xEA\xF2t",
         u"Vi\u00ea\u0323t", u"\u1ec7\u4e2d\u0416\u0100"},
        // Two trail bytes here are 0x5C, the backslash: U+30BD and U+8868.
        {932, "Japanese", u"\u65e5\u672c\u8a9e\u306e\u30bd\u8868\u793a\u3001\uff76\uff80\uff85",
         "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x5C\x95\x5C\x8E\xA6\x81\x41\xB6\xC0\xC5",
         u"\u30bd\u8868\u65e5\u672c\u8a9e", u"\u00e9\u0100\u20ac\uac00\u0416\u4e2a\ufffd"},
        {936, "Simplified Chinese", u"\u7b80\u4f53\u4e2d\u6587\u7684\u6587\u672c",
         "\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4\xB5\xC4\xCE\xC4\xB1\xBE", u"\u7b80\u4f53\u4e2d\u6587",
         u"\u00c6\u0100\uac00\u0e01\u05d0\u2603"},
        {949, "Korean", u"\ud55c\uad6d\uc5b4 \ud14d\uc2a4\ud2b8",
         "\xC7\xD1\xB1\xB9\xBE\xEE\x20\xC5\xD8\xBD\xBA\xC6\xAE", u"\ud55c\uad6d\uc5b4",
         u"\u00e9\u0100\u20ac\u4e2a\u0e01\u05d0"},
        // The last three have 0x5C as trail byte.
        {950, "Traditional Chinese", u"\u7e41\u9ad4\u4e2d\u6587\u8a31\u529f\u84cb",
         "\xC1\x63\xC5\xE9\xA4\xA4\xA4\xE5\xB3\x5C\xA5\x5C\xBB\x5C", u"\u8a31\u529f\u7e41\u9ad4",
         u"\u00e9\u0100\u4e2a\uac00\u0e01\u05d0"},
        {65001, "UTF-8", u"\u4e2d\u6587 \ud55c\uad6d\uc5b4 \U0001F600 \u00e9",
         "\xE4\xB8\xAD\xE6\x96\x87\x20\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4\x20\xF0\x9F\x98\x80"
         "\x20\xC3\xA9",
         u"\u4e2d\u6587 \ud55c\uad6d\uc5b4 \u00e9", u"\U0001F600\U00010348"},
    };
    return texts;
}

UINT ansiCodePage() {
#ifdef _WIN32
    return GetACP();
#else
    // The listed code page that converts every listed text as CP_ACP does.
    static const UINT found = [] {
        // The first match wins, so the table's order matters if two pages convert all texts alike.
        for (const CodePageText& candidate : codePageTexts()) {
            bool same = true;
            for (const CodePageText& probe : codePageTexts()) {
                // The foreign characters are included because pages also differ in what they put
                // for characters they lack.
                const std::u16string text = probe.text + probe.foreign;
                if (toAnsi(text, candidate.codePage) != toAnsi(text, CP_ACP)) same = false;
            }
            if (same) return candidate.codePage;
        }
        // Zero matches no entry, so codePageText then falls back.
        return UINT{0};
    }();
    return found;
#endif
}

const CodePageText& codePageText() {
    const UINT codePage = ansiCodePage();
    for (const CodePageText& text : codePageTexts())
        if (text.codePage == codePage) return text;
    // An unlisted code page gets the first entry, 1252.
    return codePageTexts().front();
}

bool isSingleByte(UINT codePage) {
    if (codePage == CP_UTF8) return false;
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        const char pair[2] = {static_cast<char>(lead), 'a'};
        if (os::MultiByteToWideChar(codePage, 0, pair, 2, nullptr, 0) != 2) return false;
    }
    return true;
}

std::string toAnsi(const std::u16string& text, UINT codePage) {
    // The Windows call rejects a length of zero.
    if (text.empty()) return "";
    const auto* source = reinterpret_cast<LPCWCH>(text.data());
    const int length = static_cast<int>(text.size());
    const int needed =
        os::WideCharToMultiByte(codePage, 0, source, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return "";
    std::string out(static_cast<size_t>(needed), '\0');
    const int written = os::WideCharToMultiByte(codePage, 0, source, length, out.data(), needed,
                                                nullptr, nullptr);
    out.resize(static_cast<size_t>(written > 0 ? written : 0));
    return out;
}

std::u16string fromAnsi(const std::string& bytes, UINT codePage) {
    // The text ends at the first zero byte; without one, find gives npos and the whole string is
    // kept.
    const std::string text = bytes.substr(0, bytes.find('\0'));
    const int needed = os::MultiByteToWideChar(codePage, MB_PRECOMPOSED, text.c_str(), -1,
                                               nullptr, 0);
    // The length -1 makes the count include the terminator, so 1 means an empty text. "ab" needs 3
    // units, and the last is dropped below.
    if (needed <= 1) return u"";
    std::u16string out(static_cast<size_t>(needed), u'\0');
    const int written = os::MultiByteToWideChar(codePage, MB_PRECOMPOSED, text.c_str(), -1,
                                                reinterpret_cast<LPWSTR>(out.data()), needed);
    out.resize(static_cast<size_t>(written > 1 ? written - 1 : 0));
    return out;
}

std::vector<std::u16string> charactersOf(const std::u16string& text) {
    std::vector<std::u16string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A high surrogate counts as a pair only with a low one behind it; a lone surrogate
        // becomes a character of its own.
        const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        out.push_back(text.substr(i, pair ? 2 : 1));
        if (pair) ++i;
    }
    return out;
}

std::string unitsOf(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text) {
        // "U+FFFF" and its terminator take 7 of the 8 bytes.
        char name[8];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(unit));
        if (!out.empty()) out += ' ';
        out += name;
    }
    return out;
}

// Zero becomes C0 80, so the result has no zero byte. Surrogates are encoded one by one: U+1F600
// gives ED A0 BD ED B8 80, six bytes where UTF-8 has four.
std::string modifiedUtf8(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text) {
        const unsigned u = unit;
        if (u != 0 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}
