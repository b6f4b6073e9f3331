#include "tree_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "test_key.h"

namespace tree_fixture {

namespace {

// Large enough for any name the registry holds.
constexpr DWORD LONG_NAME = 32768;

// The caller closes the handle. A null return has already been recorded as a test failure, so
// callers need only skip their work.
HKEY openKey(const std::string& path) {
    HKEY key = nullptr;
    const LONG result = os::RegOpenKeyExA(TestKey::root(), path.c_str(), 0, KEY_READ, &key);
    EXPECT_EQ(result, ERROR_SUCCESS) << "opening " << path;
    return result == ERROR_SUCCESS ? key : nullptr;
}

Value readRawValue(HKEY key, const std::string& name) {
    Value value{name, REG_NONE, {}};
    DWORD size = 0;
    EXPECT_EQ(os::RegQueryValueExA(key, name.c_str(), nullptr, &value.type, nullptr, &size),
              ERROR_SUCCESS)
        << "sizing " << name;
    value.bytes.resize(size + 1);
    EXPECT_EQ(os::RegQueryValueExA(key, name.c_str(), nullptr, &value.type, value.bytes.data(),
                                   &size),
              ERROR_SUCCESS)
        << "reading " << name;
    value.bytes.resize(size);
    return value;
}

void readKey(const std::string& top, const std::string& relative, std::vector<Key>* tree) {
    const std::string path = relative.empty() ? top : top + "\\" + relative;
    Key key{relative, {}};
    // A link is read as itself, its target's name, and never followed.
    const std::u16string target = linkTarget(path);
    if (!target.empty()) {
        const auto* bytes = reinterpret_cast<const BYTE*>(target.data());
        key.values.push_back(Value{"SymbolicLinkValue", REG_LINK,
                                   {bytes, bytes + target.size() * sizeof(WCHAR)}});
        tree->push_back(key);
        return;
    }
    std::vector<std::string> names = valueNames(path);
    std::sort(names.begin(), names.end());
    if (HKEY handle = openKey(path)) {
        for (const std::string& name : names) key.values.push_back(readRawValue(handle, name));
        os::RegCloseKey(handle);
    }
    tree->push_back(key);
    std::vector<std::string> children = subkeyNames(TestKey::root(), path);
    std::sort(children.begin(), children.end());
    for (const std::string& child : children)
        readKey(top, relative.empty() ? child : relative + "\\" + child, tree);
}

}  // namespace

void createLevels(const std::string& top, const std::vector<std::string>& names) {
    createKey(TestKey::root(), top);
    HKEY parent = nullptr;
    ASSERT_EQ(os::RegOpenKeyExA(TestKey::root(), top.c_str(), 0, KEY_ALL_ACCESS, &parent),
              ERROR_SUCCESS);
    char keyClass[] = "";
    for (const std::string& name : names) {
        HKEY child = nullptr;
        const LONG created = os::RegCreateKeyExA(parent, name.c_str(), 0, keyClass, 0,
                                                 KEY_ALL_ACCESS, nullptr, &child, nullptr);
        os::RegCloseKey(parent);
        ASSERT_EQ(created, ERROR_SUCCESS) << "creating " << name;
        parent = child;
    }
    os::RegCloseKey(parent);
}

void removeLevels(const std::string& top, const std::vector<std::string>& names) {
    std::vector<HKEY> keys(1);
    if (os::RegOpenKeyExA(TestKey::root(), top.c_str(), 0, KEY_ALL_ACCESS, &keys[0]) !=
        ERROR_SUCCESS)
        return;
    // Stops one short of the last name: keys[i] is the open parent of names[i], so the last key
    // needs no handle of its own. Six names give six handles, the top and the first five levels.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        HKEY child = nullptr;
        if (os::RegOpenKeyExA(keys.back(), names[i].c_str(), 0, KEY_ALL_ACCESS, &child) !=
            ERROR_SUCCESS)
            break;
        keys.push_back(child);
    }
    // Deepest first, since the registry refuses to delete a key that still has subkeys. The top
    // key itself stays.
    for (size_t i = keys.size(); i-- > 0;) {
        os::RegDeleteKeyA(keys[i], names[i].c_str());
        os::RegCloseKey(keys[i]);
    }
}

bool levelsExist(const std::string& top, const std::vector<std::string>& names) {
    HKEY key = nullptr;
    if (os::RegOpenKeyExA(TestKey::root(), top.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    for (const std::string& name : names) {
        HKEY child = nullptr;
        const LONG opened = os::RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, &child);
        os::RegCloseKey(key);
        if (opened != ERROR_SUCCESS) return false;
        key = child;
    }
    os::RegCloseKey(key);
    return true;
}

std::vector<std::string> longLevels() {
    std::vector<std::string> names;
    // 'a' to 'f': six names of 200 characters and six backslashes add 1206 characters to the top's
    // path.
    for (char c = 'a'; c < 'g'; ++c) names.push_back(std::string(200, c));
    return names;
}

std::string joinPath(const std::string& top, const std::vector<std::string>& names) {
    std::string path = top;
    for (const std::string& name : names) path += "\\" + name;
    return path;
}

std::vector<std::string> valueNames(const std::string& path) {
    std::vector<std::string> names;
    HKEY key = openKey(path);
    if (key == nullptr) return names;
    std::vector<char> name(LONG_NAME);
    for (DWORD i = 0;; ++i) {
        // Reset on each pass, because the call overwrites it with the length of the name it
        // returned.
        DWORD length = LONG_NAME;
        if (os::RegEnumValueA(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name.data(), length);
    }
    os::RegCloseKey(key);
    return names;
}

std::vector<Key> readTree(const std::string& path) {
    std::vector<Key> tree;
    if (keyExists(TestKey::root(), path)) readKey(path, "", &tree);
    return tree;
}

std::string describe(const std::vector<Key>& tree) {
    std::string text;
    for (const Key& key : tree) {
        text += "[" + key.path + "]\n";
        for (const Value& value : key.values) {
            text += "  \"" + value.name + "\" type " + std::to_string(value.type) + ", " +
                    std::to_string(value.bytes.size()) + " bytes";
            // A longer value shows only its type and size: one of 33 bytes adds no hex, so a
            // change in its content alone does not alter the text.
            if (value.bytes.size() <= 32) {
                text += ":";
                for (BYTE b : value.bytes) {
                    // A space, two hex digits and the terminating zero.
                    char hex[4];
                    std::snprintf(hex, sizeof hex, " %02x", b);
                    text += hex;
                }
            }
            text += "\n";
        }
    }
    return text;
}

}  // namespace tree_fixture
