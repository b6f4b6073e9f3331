#include "linux/codepage/code_pages.h"

namespace duz::codepage {

namespace {

#include "tools/codepages/cp874.inc"
#include "tools/codepages/cp932.inc"
#include "tools/codepages/cp936.inc"
#include "tools/codepages/cp949.inc"
#include "tools/codepages/cp950.inc"
#include "tools/codepages/cp1250.inc"
#include "tools/codepages/cp1251.inc"
#include "tools/codepages/cp1252.inc"
#include "tools/codepages/cp1253.inc"
#include "tools/codepages/cp1254.inc"
#include "tools/codepages/cp1255.inc"
#include "tools/codepages/cp1256.inc"
#include "tools/codepages/cp1257.inc"
#include "tools/codepages/cp1258.inc"

#define DUZ_MEASURED(number) \
    LEAD_BYTES_##number, PAIR_DEFAULT_##number, TO_WIDE_##number, FROM_WIDE_##number

// The locales are those in which Wine 8 chooses the code page, measured in every UTF-8 locale
// that Debian ships (platform/tools/codepages/locales.txt); a locale none names gives 1252.
constexpr CodePage CODE_PAGES[] = {
    {874, "th", DUZ_MEASURED(874)},
    {1250, "cs hr hu pl ro sk sl sq sr_RS@latin tk", DUZ_MEASURED(1250)},
    {1251, "be bg ky mk mn ru sah tg tt uk uz_UZ@cyrillic", DUZ_MEASURED(1251)},
    {1252, "ar_IN ar_SD ar_SS be_BY@latin bo_IN om_KE pa_PK ru_UA sq_MK", DUZ_MEASURED(1252)},
    {1253, "el_GR", DUZ_MEASURED(1253)},
    {1254, "tr_TR", DUZ_MEASURED(1254)},
    {1255, "he", DUZ_MEASURED(1255)},
    {1256, "ar ckb fa ug ur", DUZ_MEASURED(1256)},
    {1257, "et lt lv", DUZ_MEASURED(1257)},
    {1258, "vi", DUZ_MEASURED(1258)},
    {932, "ja", DUZ_MEASURED(932)},
    {936, "zh", DUZ_MEASURED(936)},
    {949, "ko", DUZ_MEASURED(949)},
    {950, "zh_HK zh_TW", DUZ_MEASURED(950)},
    // Wine gives UTF-8 where Windows has no ANSI code page for the locale.
    {CP_UTF8,
     "am as bn bo chr dv dz gu hi hy ka kk km kn kok ks_IN@devanagari lo mi ml mni mr mt my ne "
     "om or pa ps sa sd_IN@devanagari si so_SO st syr ta te ti ts ve",
     nullptr, 0, {}, {}},
};

#undef DUZ_MEASURED

}  // namespace

std::span<const CodePage> codePages() { return CODE_PAGES; }

const CodePage* findCodePage(UINT number) {
    for (const CodePage& page : CODE_PAGES)
        if (page.number == number) return &page;
    return nullptr;
}

}  // namespace duz::codepage
