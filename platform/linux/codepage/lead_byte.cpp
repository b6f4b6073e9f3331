// IsDBCSLeadByte for the ANSI code page: a byte that starts a two-byte character there. Only
// the double-byte code pages have such bytes; for the others and UTF-8 none is one, as on
// Windows.
#include "linux/codepage/code_page_table.h"

namespace duz::target {

BOOL IsDBCSLeadByte(BYTE testChar) {
    const auto* table = codepage::activeCodePageTable();
    return table != nullptr && table->lead[testChar] ? TRUE : FALSE;
}

}  // namespace duz::target
