#include "linux/codepage/code_page_table.h"

#include <mutex>
#include <utility>

#include "linux/codepage/active_code_page.h"
#include "linux/codepage/code_pages.h"

namespace duz::codepage {

namespace {

void build(const CodePage& page, CodePageTable& table) {
    for (const auto* range = page.leadBytes; (*range)[0] != 0; ++range)
        for (unsigned byte = (*range)[0]; byte <= (*range)[1]; ++byte) table.lead[byte] = true;
    table.pairDefault = page.pairDefault;
    for (auto& row : table.pairs)
        for (char16_t& unit : row) unit = page.pairDefault;
    for (const CodeRun& run : page.toWide)
        for (unsigned i = 0; i < run.count; ++i) {
            const unsigned code = run.code + i;
            const auto unit = static_cast<char16_t>(run.unit + i);
            if (code < 0x100)
                table.single[code] = unit;
            else
                table.pairs[code >> 8][code & 0xFF] = unit;
        }
    // A unit converts back to the first code that gives it (the bytes alone, then the pairs),
    // or to "?" when none does, except where the measured data says otherwise.
    bool given[0x10000] = {};
    for (uint16_t& code : table.fromWide) code = '?';
    const auto give = [&](char16_t unit, unsigned code) {
        if (std::exchange(given[unit], true)) return;
        table.fromWide[unit] = static_cast<uint16_t>(code);
    };
    for (unsigned byte = 0; byte < 0x100; ++byte)
        if (!table.lead[byte]) give(table.single[byte], byte);
    for (unsigned lead = 0; lead < 0x100; ++lead)
        if (table.lead[lead])
            for (unsigned trail = 1; trail < 0x100; ++trail)
                give(table.pairs[lead][trail], (lead << 8) | trail);
    for (const UnitCode& exception : page.fromWide) table.fromWide[exception.unit] = exception.code;
    table.asciiSame = true;
    for (unsigned code = 0; code < 0x80; ++code)
        if (table.lead[code] || table.single[code] != code || table.fromWide[code] != code)
            table.asciiSame = false;
}

}  // namespace

// The tables stay for the life of the process, since a daemon thread may still convert while
// it exits.
const CodePageTable* codePageTable(UINT codePage) {
    const CodePage* page = findCodePage(codePage);
    if (!page || !page->leadBytes) return nullptr;
    static std::once_flag* const once = new std::once_flag[codePages().size()];
    static const CodePageTable** const tables = new const CodePageTable*[codePages().size()]();
    const auto index = static_cast<size_t>(page - codePages().data());
    std::call_once(once[index], [&] {
        auto* table = new CodePageTable();
        build(*page, *table);
        tables[index] = table;
    });
    return tables[index];
}

const CodePageTable* activeCodePageTable() {
    static const CodePageTable* const table = codePageTable(activeCodePage());
    return table;
}

}  // namespace duz::codepage
