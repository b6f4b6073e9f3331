// The shared writer of registry files on its own: the lines it writes for each kind of value,
// that they read back through the reader to the same values, and an output that gives up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reg_file_reader.h"
#include "reg_file_writer.h"
#include "utf16_bytes.h"

using duz::regfile::Change;
using duz::regfile::TextOutput;

namespace {

// Every piece is added to the end, so one string gathers the header, the key line and all values
// over several writer calls.
bool appendTo(void* context, const char16_t* units, size_t count) {
    static_cast<std::u16string*>(context)->append(units, count);
    return true;
}

// Narrows unit by unit, which keeps the text only below 0x80; the expected lines are all ASCII.
std::string ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Used in two ways: as a table row with its expected line, and as a value read back by collect,
// which leaves what and line empty.
struct Line {
    const char* what;
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
    const char* line;
};

const std::vector<Line>& lines() {
    // A value takes the short form only if that form gives back the same bytes. 61,00 written as
    // "a" would gain a terminator on reading, and three bytes do not make a dword, so both go as
    // hex with their type. The long row breaks after 22 bytes: 11 characters up to the colon, 22
    // times 3, and the backslash make 78, with 8 bytes left for the next line.
    static const std::vector<Line> table = {
        {"a plain string, escaped", u"n\"\\", REG_SZ, utf16Bytes(u"a\\b\"c"),
         "\"n\\\"\\\\\"=\"a\\\\b\\\"c\"\r\n"},
        {"the default value", u"", REG_SZ, utf16Bytes(u"x"), "@=\"x\"\r\n"},
        {"a string with a line break goes as hex", u"s", REG_SZ,
         utf16Bytes(u"\n"), "\"s\"=hex(1):0a,00,00,00\r\n"},
        {"a string without its terminator goes as hex", u"s", REG_SZ, {0x61, 0}, "\"s\"=hex(1):61,00\r\n"},
        {"a dword", u"d", REG_DWORD, {0x78, 0x56, 0x34, 0x12}, "\"d\"=dword:12345678\r\n"},
        {"a dword of three bytes goes as hex", u"d", REG_DWORD, {1, 2, 3}, "\"d\"=hex(4):01,02,03\r\n"},
        {"binary", u"b", REG_BINARY, {0xff, 0}, "\"b\"=hex:ff,00\r\n"},
        {"no bytes, of type 0", u"z", REG_NONE, {}, "\"z\"=hex(0):\r\n"},
        {"a large type", u"t", 0x12345678, {1}, "\"t\"=hex(12345678):01\r\n"},
        {"bytes wrapped where the registry editor wraps them", u"long", REG_BINARY,
         std::vector<BYTE>(30, 0xab),
         "\"long\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\\\r\n"
         "  ab,ab,ab,ab,ab,ab,ab,ab\r\n"},
    };
    return table;
}

// Leaves out the key's change, so the list lines up with the table by index. Names repeat in the
// table, hence a list and not a map. Name and data are copied, as they are lent for the call only.
bool collect(void* context, const Change& change) {
    if (change.kind == Change::setValue)
        static_cast<std::vector<Line>*>(context)->push_back(
            {"", std::u16string(change.name, change.nameLength), change.type,
             std::vector<BYTE>(change.data, change.data + change.size), ""});
    return true;
}

TEST(RegFileWriter, WritesEachValueAsTheRegistryEditorDoesAndReadsBackTheSame) {
    std::u16string text;
    TextOutput out{appendTo, &text};
    ASSERT_TRUE(duz::regfile::writeHeader(out));
    const std::u16string path = u"HKEY_CURRENT_USER\\Software\\W";
    ASSERT_TRUE(duz::regfile::writeKeyLine(out, path.data(), path.size()));
    for (const Line& line : lines()) {
        SCOPED_TRACE(line.what);
        // An offset, not a pointer, since appending may move the string's storage; it cuts out
        // just the line written next.
        const size_t start = text.size();
        // The data one byte past an even address, as a caller's buffer may lie.
        std::vector<BYTE> shifted(line.data.size() + 1);
        // The vector has at least one element, so begin() + 1 is valid even for the row without
        // data.
        std::copy(line.data.begin(), line.data.end(), shifted.begin() + 1);
        ASSERT_TRUE(duz::regfile::writeValueLine(out, line.name.data(), line.name.size(), line.type,
                                                 shifted.data() + 1, line.data.size()));
        EXPECT_EQ(ascii(text.substr(start)), line.line);
    }
    ASSERT_TRUE(duz::regfile::writeEnd(out));
    const std::string opening =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\W]\r\n";
    EXPECT_EQ(ascii(text.substr(0, opening.size())), opening);

    std::vector<Line> read;
    duz::regfile::Problem problem;
    // Runs after the written lines are compared, because the reader puts its results in place in
    // this same text.
    ASSERT_EQ(duz::regfile::readText(text.data(), text.size(), collect, &read, &problem),
              duz::regfile::Outcome::read)
        << problem.line << ": " << problem.what;
    // The loop below indexes both lists with one counter, so their sizes must agree first.
    ASSERT_EQ(read.size(), lines().size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(lines()[i].what);
        EXPECT_TRUE(read[i].name == lines()[i].name);
        EXPECT_EQ(read[i].type, lines()[i].type);
        EXPECT_EQ(read[i].data, lines()[i].data);
    }
}

TEST(RegFileWriter, AnOutputThatGivesUpEndsTheWriting) {
    int calls = 0;
    TextOutput out{[](void* context, const char16_t*, size_t) {
                       ++*static_cast<int*>(context);
                       return false;
                   },
                   &calls};
    // Enough data for many wrapped lines, so a writer that ignored the refusal would call the
    // output again.
    const std::vector<BYTE> data(2000, 1);
    EXPECT_FALSE(duz::regfile::writeValueLine(out, u"v", 1, REG_BINARY, data.data(), data.size()));
    EXPECT_FALSE(duz::regfile::writeHeader(out));
    // The header is still offered after the value line was refused: a refusal ends the call it
    // happens in, not the use of the output, which makes 1 + 1.
    EXPECT_EQ(calls, 2) << "one refused piece each, and nothing offered after it";
}

// A string value with a line break can go as hex, but a name has no such second form. Either
// character alone is enough to refuse it.
TEST(RegFileWriter, NamesWithLineBreaksCannotBeWritten) {
    EXPECT_TRUE(duz::regfile::isWritableName(u"plain name", 10));
    EXPECT_FALSE(duz::regfile::isWritableName(u"a\rb", 3));
    EXPECT_FALSE(duz::regfile::isWritableName(u"a\nb", 3));
}

}  // namespace
