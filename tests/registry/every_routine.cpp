/*
 * Wraps the registry library's calls in functions of one signature and lists them in a constant
 * table, which tests walk through everyRoutine() or search through routineNamed(). A wrapper picks
 * the key that suits its routine, passes root and machine on, and returns the library's status
 * unchanged; results land in the caller's RoutineOutputs. Preparing the keys and judging the
 * status are left to the caller. The calls act on the real keys, so one that succeeds can change
 * what later ones find.
 */
#include "every_routine.h"

#include <cstdlib>

#include "os.h"

namespace {

// Three letters and the terminating zero: the 4 bytes the setters below pass as the size.
const BYTE text[] = "abc";

// Shares its key with deleteKey and deleteTree, so once one of them has removed it, the others no
// longer find it.
RegStatus deleteEmptyKey(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs&) {
    return regDeleteEmptyKey(r, k.empty.c_str(), m);
}
RegStatus deleteKey(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs&) {
    return regDeleteKey(r, k.empty.c_str(), m);
}
RegStatus createKey(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs&) {
    return regCreateKey(r, k.fresh.c_str(), m);
}
RegStatus keyExists(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs& o) {
    return regKeyExists(r, k.full.c_str(), &o.exists, m);
}
RegStatus setValueBytes(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs&) {
    return regSetValueBytes(r, k.fresh.c_str(), "v", text, 4, REG_BINARY, m);
}
// The kind is a template argument because the table holds plain function pointers, which have no
// place for a further parameter.
template <ValueKind kind>
RegStatus setValueOfKind(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs&) {
    return regSetValueOfKind(r, k.fresh.c_str(), "v", text, kind, 4, 0, m);
}
RegStatus setExpandString(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs&) {
    return regSetExpandString(r, k.fresh.c_str(), "v", "abc", m);
}
RegStatus deleteValue(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs&) {
    return regDeleteValue(r, k.full.c_str(), "v", m);
}
RegStatus getValueOfKind(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs& o) {
    return regGetValueOfKind(r, k.full.c_str(), "v", o.buffer.data(), &o.kind, &o.byteCount,
                             &o.expandable, m);
}
RegStatus getValue(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs& o) {
    return regGetValue(r, k.full.c_str(), "v", o.buffer.data(), m);
}
RegStatus listSubKeys(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs& o) {
    return regListSubKeys(r, k.full.c_str(), &o.names, &o.nameCount, m);
}
RegStatus listValueNames(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs& o) {
    return regListValueNames(r, k.full.c_str(), &o.names, &o.nameCount, m);
}
RegStatus deleteTree(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs&) {
    return regDeleteTree(r, k.empty.c_str(), m);
}
RegStatus copyTree(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs&) {
    return regCopyTree(r, k.full.c_str(), r, k.fresh.c_str(), m);
}
RegStatus replaceTree(const char* r, const RoutineKeys& k, const char* m, RoutineOutputs&) {
    return regReplaceTree(r, k.full.c_str(), r, k.fresh.c_str(), m);
}

// The order matters to a loop that reuses one set of keys: the creation comes before the writes on
// the same fresh key. A name must be given to routineNamed in full, such as "regSetValueOfKind:
// number".
const Routine routines[] = {
    {"regDeleteEmptyKey", deleteEmptyKey, false},
    {"regDeleteKey", deleteKey, false},
    {"regCreateKey", createKey, false},
    {"regKeyExists", keyExists, false},
    {"regSetValueBytes", setValueBytes, false},
    {"regSetValueOfKind: string", setValueOfKind<VALUE_KIND_STRING>, false},
    {"regSetValueOfKind: number", setValueOfKind<VALUE_KIND_NUMBER>, false},
    {"regSetValueOfKind: multi-string", setValueOfKind<VALUE_KIND_MULTI_STRING>, false},
    {"regSetExpandString", setExpandString, false},
    {"regDeleteValue", deleteValue, false},
    {"regGetValueOfKind", getValueOfKind, false},
    {"regGetValue", getValue, false},
    {"regListSubKeys", listSubKeys, true},
    {"regListValueNames", listValueNames, true},
    {"regDeleteTree", deleteTree, true},
    {"regCopyTree", copyTree, true},
    {"regReplaceTree", replaceTree, true},
};

}  // namespace

// The list belongs to this object, so a test must not free it as well. The comparison is with the
// sentinel, not null: it asks whether a routine wrote the pointer at all.
RoutineOutputs::~RoutineOutputs() {
    if (names != outputSentinel<char**>()) regFreeNameList(names, nameCount);
}

// A field added to RoutineOutputs must be compared here too, or a write to it goes unnoticed.
bool RoutineOutputs::untouched() const {
    return exists == SIGNED_OUTPUT_SENTINEL && buffer.untouched() &&
           kind == SIGNED_OUTPUT_SENTINEL && byteCount == OUTPUT_SENTINEL &&
           expandable == SIGNED_OUTPUT_SENTINEL && names == outputSentinel<char**>() &&
           nameCount == SIGNED_OUTPUT_SENTINEL;
}

// The table has static storage, so the span stays valid for the whole run.
std::span<const Routine> everyRoutine() { return routines; }

const Routine& routineNamed(std::string_view name) {
    for (const Routine& routine : routines)
        if (name == routine.name) return routine;
    // The result is a reference to a row, so an unknown name leaves nothing to return.
    std::abort();
}
