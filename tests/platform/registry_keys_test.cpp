// Opening, creating and deleting keys: paths, names, class texts and dispositions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "raw_registry.h"
#include "registry_conformance.h"
#include "registry_test.h"

using namespace std::string_view_literals;

namespace {

using RegistryKeys = RegistryTest;

// One call creates all three levels, then a second call names the same path in capitals with
// another class text. The two dispositions tell creation from opening, and reading the class of
// each level shows which keys a call's class text reaches.
TEST_F(RegistryKeys, CreateMakesEveryMissingKeyWithTheClassTextAndReportsIt) {
    OpenedKey created;
    // Starts as a sentinel so that an output the call never wrote cannot pass for a real
    // disposition.
    DWORD disposition = OUTPUT_SENTINEL;
    ASSERT_EQ(createAndOpenKey(TestKey::root(), key.below("a\\b\\c"), &created, "First",
                               &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    for (const char* path : {"a", "a\\b", "a\\b\\c"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(keyClassText(TestKey::root(), key.below(path)), "First");
    }

    OpenedKey again;
    disposition = OUTPUT_SENTINEL;
    ASSERT_EQ(createAndOpenKey(TestKey::root(), key.below("A\\B\\C"), &again, "Second",
                               &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
#ifdef _WIN32
    // Wine gives an existing key the class text of each creation; Windows keeps the first.
    EXPECT_EQ(keyClassText(TestKey::root(), key.below("a\\b\\c")), "Second");
#else
    EXPECT_EQ(keyClassText(TestKey::root(), key.below("a\\b\\c")), "First");
#endif
    // The key in the middle keeps its text on both targets: a path that already exists passes the
    // class text of a later creation to its last key at most.
    EXPECT_EQ(keyClassText(TestKey::root(), key.below("a\\b")), "First");
}

TEST_F(RegistryKeys, NamesMatchInAnyCaseAndKeepTheCaseTheyWereCreatedIn) {
    createKey(TestKey::root(), key.below("MixedCase"));
    OpenedKey opened;
    EXPECT_EQ(openKey(TestKey::root(), key.below("mIXEDcASE"), &opened), ERROR_SUCCESS);
    OpenedKey created;
    DWORD disposition = OUTPUT_SENTINEL;
    EXPECT_EQ(createAndOpenKey(TestKey::root(), key.below("MIXEDCASE"), &created, nullptr,
                               &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    // Enumeration reads back the stored spelling. A single entry also proves that neither the open
    // nor the creation in other letter cases made a second key.
    EXPECT_EQ(subkeyNames(TestKey::root(), key.path()), std::vector<std::string>{"MixedCase"});
}

TEST_F(RegistryKeys, PathsSplitAtBackslashesAndAnEmptyPathNamesTheKeyItself) {
    // The value is a marker: whichever handle can read "mark" with its 4 bytes has reached a\b and
    // no other key. The sv literal carries its own length, so bytesOf gets the four bytes without
    // a terminator.
    setValue(TestKey::root(), key.below("a\\b"), "mark", REG_DWORD, bytesOf("\x01\x02\x03\x04"sv));
    OpenedKey base;
    ASSERT_EQ(openKey(TestKey::root(), key.path(), &base), ERROR_SUCCESS);
    // A run of backslashes separates names just as one does, and those at the end add no name. The
    // last spelling has three between a and b and two after b, and still leads to a\b.
    for (const char* path : {"a\\b", "a\\\\b", "a\\b\\", "a\\\\\\b\\\\"}) {
        SCOPED_TRACE(path);
        OpenedKey opened;
        ASSERT_EQ(openKey(base.handle, path, &opened), ERROR_SUCCESS);
        OpenedKey same;
        ASSERT_EQ(openKey(opened.handle, "", &same), ERROR_SUCCESS);
        // Below an opened key, an empty path gives a second handle to the same key, so each of the
        // two needs its own close. A predefined handle behaves differently, as the next test
        // shows.
        EXPECT_NE(same.handle, opened.handle);
        DWORD size = 0;
        // With no data buffer the query succeeds and reports the size alone, which is enough to
        // recognise the marker.
        EXPECT_EQ(os::RegQueryValueExA(same.handle, "mark", nullptr, nullptr, nullptr, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(size, 4u);
    }
    OpenedKey created;
    // A creation splits its path by the same rule: this makes x and y below it, with no key of an
    // empty name between or after them.
    EXPECT_EQ(createAndOpenKey(base.handle, "x\\\\y\\", &created), ERROR_SUCCESS);
    EXPECT_TRUE(keyExists(TestKey::root(), key.below("x\\y")));
}

TEST_F(RegistryKeys, AnEmptyPathBelowAPredefinedHandleGivesThatHandleBack) {
    // A plain HKEY instead of an OpenedKey, because the test closes the handle itself and checks
    // the result. Closing a predefined handle succeeds too.
    HKEY opened = outputSentinel<HKEY>();
    ASSERT_EQ(os::RegOpenKeyExA(HKEY_CURRENT_USER, "", 0, KEY_READ, &opened), ERROR_SUCCESS);
    EXPECT_EQ(opened, HKEY_CURRENT_USER);
    EXPECT_EQ(os::RegCloseKey(opened), ERROR_SUCCESS);
}

// Wine converts an ANSI path into a buffer of 260 characters, so longer paths fail before
// any key is looked at, and the handle output is not written.
TEST_F(RegistryKeys, PathsAreRefusedByTheirFormAndLength) {
    // The paths below are relative to this handle, so their lengths are exactly those in the
    // table, without the test key's own path added.
    OpenedKey base;
    ASSERT_EQ(createAndOpenKey(TestKey::root(), key.path(), &base), ERROR_SUCCESS);
    const std::string name256(256, 'n');
    createKey(base.handle, name256);
    // Each pass adds a one-letter name and a backslash, so 125 passes give 250 characters, and a
    // last name of 10 letters makes 260. Every name stays far below the 256 limit, which leaves
    // the length of the whole path as the one thing tested.
    std::string path260;
    while (path260.size() < 250) path260 += "k\\";
    path260 += std::string(260 - path260.size(), 'k');
    createKey(base.handle, path260);

    struct Case {
        const char* name;
        std::string path;
        LONG result;
        bool handleCleared;  // a failure after the length check sets the handle to null
    };
    // The order of the checks shows in pairs. A backslash before name256 makes 257 characters,
    // which pass the length check and are refused for their form; before path260 it makes 261, and
    // the length is refused first. A name of 257 characters fits the path limit, so it fails later
    // as a name, with the handle cleared.
    const Case cases[] = {
        {"missing key", "missing", ERROR_FILE_NOT_FOUND, true},
        {"missing below a missing key", "missing\\deeper", ERROR_FILE_NOT_FOUND, true},
        {"leading backslash", "\\" + name256, ERROR_BAD_PATHNAME, true},
        {"name of 256 characters", name256, ERROR_SUCCESS, false},
        {"name of 257 characters", std::string(257, 'n'), ERROR_INVALID_PARAMETER, true},
        {"path of 260 characters", path260, ERROR_SUCCESS, false},
        {"path of 261 characters", path260 + "k", ERROR_MORE_DATA, false},
        {"leading backslash on a long path", "\\" + path260, ERROR_MORE_DATA, false},
        {"100000 backslashes", std::string(100000, '\\'), ERROR_INVALID_PARAMETER, false},
        {"path of 32766 characters", std::string(32766, 'k'), ERROR_MORE_DATA, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sentinel differs from null, so a handle that was cleared can be told from one that
        // was left alone.
        HKEY opened = outputSentinel<HKEY>();
        const LONG result = os::RegOpenKeyExA(base.handle, c.path.c_str(), 0, KEY_READ, &opened);
        EXPECT_EQ(result, c.result);
        if (result == ERROR_SUCCESS) {
            os::RegCloseKey(opened);
        } else {
            EXPECT_EQ(opened, c.handleCleared ? nullptr : outputSentinel<HKEY>());
        }
        // Creation and deletion must give the same refusal as the open. Missing keys are left out
        // because a creation would make them, and the paths that open are left out because a
        // deletion would remove keys made for this table.
        if (c.result != ERROR_SUCCESS && c.result != ERROR_FILE_NOT_FOUND) {
            HKEY created = outputSentinel<HKEY>();
            EXPECT_EQ(os::RegCreateKeyExA(base.handle, c.path.c_str(), 0, nullptr, 0,
                                          KEY_ALL_ACCESS, nullptr, &created, nullptr),
                      c.result);
            EXPECT_EQ(created, c.handleCleared ? nullptr : outputSentinel<HKEY>());
            EXPECT_EQ(os::RegDeleteKeyA(base.handle, c.path.c_str()), c.result);
        }
    }
}

// Wine walks a path as far as its keys exist: a name too long is refused where the walk comes
// to it, and an open or a deletion looks at no name below a missing key. A creation makes the
// missing keys one at a time when more than the last one is missing: those made stay, and a
// name too long among them ends it with 87, the handle output as it was given and the
// disposition as the last key made set it. The same through the ANSI and the wide functions.
TEST_F(RegistryKeys, ANameTooLongIsRefusedWhereTheWalkComesToIt) {
    OpenedKey base;
    ASSERT_EQ(createAndOpenKey(TestKey::root(), key.path(), &base), ERROR_SUCCESS);
    // The one key that exists before each case. Every case has to end with it alone and empty,
    // since the next one counts on the same start.
    createKey(base.handle, "k");
    // One character more than the longest name accepted.
    const std::string tooLong(257, 'n');
    constexpr DWORD UNTOUCHED = OUTPUT_SENTINEL;
    struct Case {
        const char* name;
        // Set where the path would not fit the ANSI limit of 260 characters and would fail for its
        // length instead. "k\" with the long name has 259 and goes through the ANSI functions;
        // "k\m\x\" with it has 263, and "m\", the name and "\x" have 261.
        bool wide;
        std::string path;
        LONG opened;                // by the open and by the deletion
        bool handleCleared;         // by the creation, which gives 87
        DWORD disposition;
        std::vector<std::string> made;  // the keys that the creation leaves
    };
    // In the fourth case the walk finds k and stops at the missing m, so the open reports a
    // missing key. The creation makes m and x, then meets the long name: 87, with the disposition
    // still telling of x. In the first case the long name is all that is missing, so nothing is
    // made and the disposition stays untouched.
    const Case cases[] = {
        {"below a key", false, "k\\" + tooLong, ERROR_INVALID_PARAMETER, true, UNTOUCHED, {}},
        {"above a missing key", false, tooLong + "\\m", ERROR_INVALID_PARAMETER, true, UNTOUCHED,
         {}},
        {"below a missing key", false, "m\\" + tooLong, ERROR_FILE_NOT_FOUND, false,
         REG_CREATED_NEW_KEY, {"m"}},
        {"below two missing keys, wide", true, "k\\m\\x\\" + tooLong, ERROR_FILE_NOT_FOUND, false,
         REG_CREATED_NEW_KEY, {"k\\m\\x", "k\\m"}},
        {"below a key below a missing one, wide", true, "m\\" + tooLong + "\\x",
         ERROR_FILE_NOT_FOUND, false, REG_CREATED_NEW_KEY, {"m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The paths are ASCII, so each char becomes one UTF-16 unit. The string must outlive the
        // pointer taken from it on the next line.
        const std::u16string widePath(c.path.begin(), c.path.end());
        const auto* wide = reinterpret_cast<LPCWSTR>(widePath.c_str());
        HKEY handle = outputSentinel<HKEY>();
        // The open and the deletion come before the creation, which leaves keys behind: once m
        // existed, the walk would go on to the long name and give 87 instead of a missing key.
        EXPECT_EQ(c.wide ? os::RegOpenKeyExW(base.handle, wide, 0, KEY_READ, &handle)
                         : os::RegOpenKeyExA(base.handle, c.path.c_str(), 0, KEY_READ, &handle),
                  c.opened);
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(c.wide ? os::RegDeleteKeyW(base.handle, wide)
                         : os::RegDeleteKeyA(base.handle, c.path.c_str()),
                  c.opened);

        handle = outputSentinel<HKEY>();
        DWORD disposition = UNTOUCHED;
        EXPECT_EQ(c.wide ? os::RegCreateKeyExW(base.handle, wide, 0, nullptr, 0, KEY_ALL_ACCESS,
                                               nullptr, &handle, &disposition)
                         : os::RegCreateKeyExA(base.handle, c.path.c_str(), 0, nullptr, 0,
                                               KEY_ALL_ACCESS, nullptr, &handle, &disposition),
                  ERROR_INVALID_PARAMETER);
        EXPECT_EQ(handle, c.handleCleared ? nullptr : outputSentinel<HKEY>());
        EXPECT_EQ(disposition, c.disposition);
        // Deepest first, so each deletion finds its key without subkeys: nothing else was made.
        for (const std::string& made : c.made)
            EXPECT_EQ(os::RegDeleteKeyA(base.handle, made.c_str()), ERROR_SUCCESS) << made;
        // Fails if the creation made any key not listed in the case, and confirms the state that
        // the next case starts from.
        EXPECT_EQ(subkeyNames(base.handle, ""), std::vector<std::string>{"k"});
        EXPECT_EQ(subkeyNames(base.handle, "k"), std::vector<std::string>{});
    }
}

TEST_F(RegistryKeys, DeletionRefusesKeysWithSubkeysAndMissingKeys) {
    createKey(TestKey::root(), key.below("parent\\child"));
    setValue(TestKey::root(), key.below("valued"), "v", REG_SZ, textBytes("x"));
    OpenedKey base;
    ASSERT_EQ(openKey(TestKey::root(), key.path(), &base), ERROR_SUCCESS);

    EXPECT_EQ(os::RegDeleteKeyA(base.handle, "parent"), ERROR_ACCESS_DENIED);
    // A refused deletion takes nothing with it: the child is still there.
    EXPECT_TRUE(keyExists(base.handle, "parent\\child"));
    EXPECT_EQ(os::RegDeleteKeyA(base.handle, "missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(os::RegDeleteKeyA(base.handle, "missing\\deeper"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(os::RegDeleteKeyA(base.handle, "\\parent"), ERROR_BAD_PATHNAME);
    // A null path is an error, whereas an empty one names the key itself and deletes it, as the
    // next test shows.
    EXPECT_EQ(os::RegDeleteKeyA(base.handle, nullptr), ERROR_INVALID_PARAMETER);
    // Once the child is gone the parent can be deleted. Both deletions use another letter case
    // than the creation, so they match names as opening does.
    EXPECT_EQ(os::RegDeleteKeyA(base.handle, "PARENT\\CHILD"), ERROR_SUCCESS);
    EXPECT_FALSE(keyExists(base.handle, "parent\\child"));
    EXPECT_EQ(os::RegDeleteKeyA(base.handle, "Parent"), ERROR_SUCCESS);
    // Values do not hold a key back as subkeys do.
    EXPECT_EQ(os::RegDeleteKeyA(base.handle, "valued"), ERROR_SUCCESS);
    EXPECT_EQ(subkeyNames(base.handle, ""), std::vector<std::string>{});
}

TEST_F(RegistryKeys, AnEmptyPathDeletesTheKeyItselfButNeverARoot) {
    OpenedKey doomed;
    ASSERT_EQ(createAndOpenKey(TestKey::root(), key.below("self"), &doomed), ERROR_SUCCESS);
    EXPECT_EQ(os::RegDeleteKeyA(doomed.handle, ""), ERROR_SUCCESS);
    EXPECT_FALSE(keyExists(TestKey::root(), key.below("self")));
    // The predefined roots answer with the same code as a key that still has subkeys.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CLASSES_ROOT}) {
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(root));
        EXPECT_EQ(os::RegDeleteKeyA(root, ""), ERROR_ACCESS_DENIED);
    }
}

TEST_F(RegistryKeys, AHandleToADeletedKeyGivesKeyDeletedForEverythingButClosing) {
    OpenedKey doomed;
    ASSERT_EQ(createAndOpenKey(TestKey::root(), key.below("doomed"), &doomed), ERROR_SUCCESS);
    // Written while the key lives, so the query below cannot fail merely because the value was
    // never there.
    ASSERT_EQ(os::RegSetValueExA(doomed.handle, "v", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>("\1\2\3\4"), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(os::RegDeleteKeyA(TestKey::root(), key.below("doomed").c_str()), ERROR_SUCCESS);
    // A key stands at the old path again, so any call that found its key by path instead of by
    // handle would succeed below and be caught.
    createKey(TestKey::root(), key.below("doomed"));

    DWORD type = 0, size = 4;
    BYTE data[4];
    char name[16];
    DWORD nameSize = sizeof name;
    OpenedKey opened, created;
    EXPECT_EQ(os::RegQueryValueExA(doomed.handle, "v", nullptr, &type, data, &size),
              ERROR_KEY_DELETED);
    EXPECT_EQ(os::RegSetValueExA(doomed.handle, "w", 0, REG_DWORD, data, 4), ERROR_KEY_DELETED);
    EXPECT_EQ(os::RegDeleteValueA(doomed.handle, "v"), ERROR_KEY_DELETED);
    EXPECT_EQ(os::RegEnumKeyA(doomed.handle, 0, name, sizeof name), ERROR_KEY_DELETED);
    EXPECT_EQ(os::RegEnumValueA(doomed.handle, 0, name, &nameSize, nullptr, nullptr, nullptr,
                                nullptr),
              ERROR_KEY_DELETED);
    // Even the empty path, which gives a living key a second handle, is refused.
    EXPECT_EQ(openKey(doomed.handle, "", &opened), ERROR_KEY_DELETED);
    EXPECT_EQ(createAndOpenKey(doomed.handle, "sub", &created), ERROR_KEY_DELETED);
    EXPECT_EQ(os::RegDeleteKeyA(doomed.handle, ""), ERROR_KEY_DELETED);
    // The key made anew under the same name is another key, without the old value.
    EXPECT_EQ(readRawValue(TestKey::root(), key.below("doomed"), "v").result,
              ERROR_FILE_NOT_FOUND);
    // Closed by hand to check the result; the null then keeps the OpenedKey from holding a handle
    // that is already closed.
    EXPECT_EQ(os::RegCloseKey(doomed.handle), ERROR_SUCCESS);
    doomed.handle = nullptr;
}

// Windows keeps keys at most 512 levels deep; Wine has no such limit, one level a call or many,
// and the stand-in follows it.
TEST_F(RegistryKeys, KeysGoDeeperThan512LevelsOneLevelACallOrMany) {
    constexpr size_t LEVELS = 600;
    // Level n is at index n - 1.
    std::vector<HKEY> chain;  // one handle per level below the test's key, each held open
    OpenedKey base;
    ASSERT_EQ(createAndOpenKey(TestKey::root(), key.path(), &base), ERROR_SUCCESS);
    HKEY at = base.handle;
    for (size_t level = 1; level <= LEVELS; ++level) {
        HKEY next = nullptr;
        // Each call names one key relative to the handle of the level above, so the depth grows to
        // 600 while the path stays one character long.
        ASSERT_EQ(os::RegCreateKeyExA(at, "d", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &next, nullptr),
                  ERROR_SUCCESS)
            << level;
        chain.push_back(next);
        at = next;
    }
    // 100 names and 99 backslashes make 199 characters, within the ANSI limit, and lead from level
    // 600 to 700 in one call. Each level but the first takes two characters, so cutting two from
    // the end gives the path of the parent: the removal below relies on this, going 199, 197 and
    // so on to 1, where the minimum stops the unsigned length at 0.
    std::string many = "m";
    for (int level = 1; level < 100; ++level) many += "\\m";
    OpenedKey manyDeep;
    EXPECT_EQ(createAndOpenKey(at, many, &manyDeep), ERROR_SUCCESS);
    // Index 598 is level 599, so this path passes through the last "d" and on down all the "m"
    // keys, crossing from one way of creation to the other.
    EXPECT_TRUE(keyExists(chain[LEVELS - 2], "d\\" + many));
    manyDeep.close();
    // Taken down from the bottom, each key by its own handle.
    for (size_t length = many.size(); length > 0; length -= std::min<size_t>(length, 2))
        EXPECT_EQ(os::RegDeleteKeyA(at, many.substr(0, length).c_str()), ERROR_SUCCESS);
    // Counts down to 1 and not 0, because the unsigned counter could not go below zero to end the
    // loop. At each step the key has already lost its one subkey, and its handle is closed after
    // the deletion that needs it.
    for (size_t level = LEVELS; level > 0; --level) {
        EXPECT_EQ(os::RegDeleteKeyA(chain[level - 1], ""), ERROR_SUCCESS) << level;
        EXPECT_EQ(os::RegCloseKey(chain[level - 1]), ERROR_SUCCESS);
    }
    EXPECT_EQ(subkeyNames(base.handle, ""), std::vector<std::string>{});
}

}  // namespace
