// The Registry class's tree methods through the fake JVM: a tree with names and values beyond
// the ANSI code page is copied exactly, replaced and deleted; a root and a destination inside
// the source are refused.
#include "registry_class_test.h"

namespace {

class RegistryClassTreesTest : public RegistryClassTest {
protected:
    void SetUp() override {
        RegistryClassTest::SetUp();
        setValue(below(source), u"", utf16Bytes(u"default"), REG_SZ);
        setValue(below(source), u"\u041D\u043E\u043C\u0435\u0440", {1, 0, 0, 0}, REG_DWORD);
        setValue(below(source + u"\\\u5B50"), u"big", Bytes(5000, 0xAB), REG_BINARY);
        setValue(below(source + u"\\\u5B50\\deep"), u"text", utf16Bytes(u"x", false), REG_SZ);
        createKey(below(source + u"\\empty"));
        ASSERT_FALSE(last->exceptionPending());
    }

    // Everything below the key, as paths relative to it with each value's type and bytes.
    std::vector<std::u16string> describe(const std::u16string& path) {
        std::vector<std::u16string> lines;
        std::vector<std::u16string> pending{u""};
        while (!pending.empty()) {
            const std::u16string relative = pending.back();
            pending.pop_back();
            const std::u16string at = relative.empty() ? path : path + u"\\" + relative;
            lines.push_back(u"[" + relative + u"]");
            for (const std::u16string& name : valueNames(at)) {
                const Bytes data = getValue(at, name).value_or(Bytes{});
                lines.push_back(name + u"=" + std::u16string(data.begin(), data.end()) + u":" +
                                utf16(std::to_string(valueType(at, name))));
            }
            for (const std::u16string& child : subKeys(at))
                pending.push_back(relative.empty() ? child : relative + u"\\" + child);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    const std::u16string source = u"\u6E90";
};

TEST_F(RegistryClassTreesTest, ATreeIsCopiedExactly) {
    copyTree(below(source), below(u"copy"));
    EXPECT_NOTHING_THROWN(*last);
    EXPECT_EQ(describe(below(u"copy")), describe(below(source)));
    EXPECT_EQ(describe(below(u"copy")).size(), 8u);
}

TEST_F(RegistryClassTreesTest, ATreeIsReplacedAndDeleted) {
    setValue(below(u"copy\\stale"), u"old", {1}, REG_BINARY);
    replaceTree(below(source), below(u"copy"));
    EXPECT_NOTHING_THROWN(*last);
    EXPECT_EQ(describe(below(u"copy")), describe(below(source)));
    deleteTree(below(source));
    EXPECT_NOTHING_THROWN(*last);
    EXPECT_FALSE(keyExists(below(source)));
    EXPECT_TRUE(keyExists(below(u"copy\\\u5B50\\deep")));
}

// The trees are walked without recursion, one open key a level, as the byte-form routines walk
// them: a tree of 512 levels, the deepest that the Windows registry holds, is copied and
// deleted; one deeper is refused, the copy writing nothing and the deletion deleting nothing.
TEST_F(RegistryClassTreesTest, TreesAreWalkedTo512LevelsAndNoDeeper) {
    std::u16string deep = u"d";
    for (int level = 1; level < 511; ++level) deep += u"\\d";
    createKey(below(u"deep\\" + deep));
    ASSERT_FALSE(last->exceptionPending());
    copyTree(below(u"deep"), below(u"deep copy"));
    EXPECT_NOTHING_THROWN(*last);
    EXPECT_TRUE(keyExists(below(u"deep copy\\" + deep)));
    deleteTree(below(u"deep copy"));
    EXPECT_NOTHING_THROWN(*last);
    EXPECT_FALSE(keyExists(below(u"deep copy")));

    const std::u16string deepest = below(u"deep\\" + deep + u"\\d");
    createKey(deepest);
    ASSERT_FALSE(last->exceptionPending());
    copyTree(below(u"deep"), below(u"deep copy"));
    EXPECT_EQ(failure().status, REG_STATUS_INDETERMINATE);
    EXPECT_FALSE(keyExists(below(u"deep copy")));
    // The walk stops above the deepest key; every key on the way still holds one, so the
    // registry refuses each, the top included.
    deleteTree(below(u"deep"));
    EXPECT_EQ(failure().status, REG_STATUS_PERMISSION_DENIED);
    EXPECT_TRUE(keyExists(deepest));
    deleteKey(deepest);
    deleteTree(below(u"deep"));
    EXPECT_NOTHING_THROWN(*last);
    EXPECT_FALSE(keyExists(below(u"deep")));
}

TEST_F(RegistryClassTreesTest, WhatCannotBeDoneIsRefusedTouchingNothing) {
    const auto before = describe(keyPath());
    const struct {
        const char* name;
        std::function<void()> call;
        RegStatus status;
    } cases[] = {
        {"deleting a root", [&] { deleteTree(u""); }, REG_STATUS_INDETERMINATE},
        {"deleting a root by backslashes", [&] { deleteTree(u"\\\\"); }, REG_STATUS_INDETERMINATE},
        {"deleting a missing tree", [&] { deleteTree(below(u"missing")); }, REG_STATUS_KEY_NOT_FOUND},
        {"copying into the source", [&] { copyTree(below(source), below(source + u"\\in")); },
         REG_STATUS_INDETERMINATE},
        {"copying into the source, spelt otherwise",
         [&] { copyTree(below(source), below(source + u"\\\\in\\")); }, REG_STATUS_INDETERMINATE},
        {"copying a missing source", [&] { copyTree(below(u"missing"), below(u"copy")); },
         REG_STATUS_KEY_NOT_FOUND},
        {"replacing the source", [&] { replaceTree(below(source), below(source)); },
         REG_STATUS_INDETERMINATE},
        {"replacing a key inside the source",
         [&] { replaceTree(below(source), below(source + u"\\\u5B50")); }, REG_STATUS_INDETERMINATE},
        {"replacing by a key inside the destination",
         [&] { replaceTree(below(source + u"\\\u5B50"), below(source)); }, REG_STATUS_INDETERMINATE},
        {"replacing by a missing source", [&] { replaceTree(below(u"missing"), below(source)); },
         REG_STATUS_KEY_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(failure().status, c.status);
        EXPECT_EQ(describe(keyPath()), before);
    }
}

}  // namespace
