/*
 * Looks single characters up in the shared 1252 table, fetched once at first use.
 */
#include "linux/codepage/cp1252.h"

#include "linux/codepage/code_page_table.h"

namespace duz::cp1252 {

namespace {

const codepage::CodePageTable& table() {
    static const codepage::CodePageTable& found = *codepage::codePageTable(1252);
    return found;
}

}  // namespace

char16_t toWide(unsigned char byte) { return table().single[byte]; }

unsigned char fromWide(char16_t unit) {
    // 1252 has no byte pairs, so the narrowing loses nothing.
    return static_cast<unsigned char>(table().fromWide[unit]);
}

}  // namespace duz::cp1252
