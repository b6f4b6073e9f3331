#include "tree_forms.h"

#include <string>

#include "code_page.h"
#include "registry_wide.h"

namespace tree_fixture {
namespace {

using duz::regCopyTreeWide;
using duz::regDeleteTreeWide;
using duz::regReplaceTreeWide;

// The text in UTF-16 as the registry's wide functions take it, null staying null.
struct Wide {
    explicit Wide(const char* text) : null(text == nullptr), units(null ? u"" : fromAnsi(text)) {}
    const WCHAR* get() const {
        return null ? nullptr : reinterpret_cast<const WCHAR*>(units.c_str());
    }
    bool null;
    std::u16string units;
};

RegStatus wideDelete(const char* root, const char* path, const char* machine) {
    return regDeleteTreeWide(Wide(root).get(), Wide(path).get(), Wide(machine).get());
}

using WidePair = RegStatus (*)(const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*,
                               const WCHAR*);

template <WidePair routine>
RegStatus widePair(const char* root, const char* path, const char* toRoot, const char* toPath,
                   const char* machine) {
    return routine(Wide(root).get(), Wide(path).get(), Wide(toRoot).get(), Wide(toPath).get(),
                   Wide(machine).get());
}

}  // namespace

const TreeForm treeForms[2] = {
    {"byte form", regDeleteTree, regCopyTree, regReplaceTree, DUZ_RegCreateKeyExA,
     DUZ_RegSetValueExA, DUZ_RegDeleteKeyA},
    {"UTF-16", wideDelete, widePair<regCopyTreeWide>, widePair<regReplaceTreeWide>,
     DUZ_RegCreateKeyExW, DUZ_RegSetValueExW, DUZ_RegDeleteKeyW},
};

}  // namespace tree_fixture
