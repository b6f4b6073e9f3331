// Reads a registry file into its changes through the shared reader, with the names and string
// text in code page 1252, as the store holds them. Nothing is applied here, so a file with a
// problem anywhere changes nothing.
#include <new>

#include "linux/codepage/cp1252.h"
#include "reg_file.h"
#include "reg_file_reader.h"

namespace duz::stand_in {

namespace {

size_t decodeCp1252(const BYTE* bytes, size_t size, char16_t* text) {
    for (size_t i = 0; i < size; ++i) text[i] = duz::cp1252::toWide(bytes[i]);
    return size;
}

std::string toAnsi(const char16_t* units, size_t count) {
    std::string ansi(count, '\0');
    for (size_t i = 0; i < count; ++i) ansi[i] = static_cast<char>(duz::cp1252::fromWide(units[i]));
    return ansi;
}

// A key name in the code page. A character whose best fit is a backslash (a small or
// full-width one) becomes the default character instead, so that the name stays one name.
std::string keyNameToAnsi(const char16_t* units, size_t count) {
    std::string ansi = toAnsi(units, count);
    for (size_t i = 0; i < count; ++i)
        if (ansi[i] == '\\' && units[i] != u'\\') ansi[i] = static_cast<char>(duz::cp1252::DEFAULT_CHAR);
    return ansi;
}

// UTF-16LE bytes of string-typed data as code page 1252; an odd last byte is no character and
// is dropped, as Windows drops it.
std::vector<BYTE> ansiFromUtf16(const BYTE* bytes, size_t size) {
    std::vector<BYTE> ansi(size / 2);
    for (size_t i = 0; i < ansi.size(); ++i)
        ansi[i] = duz::cp1252::fromWide(static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
    return ansi;
}

void collectChange(std::vector<RegFileChange>* changes, const regfile::Change& read) {
    RegFileChange change;
    change.kind = read.kind;
    switch (read.kind) {
    case regfile::Change::createKey:
    case regfile::Change::deleteKey:
        change.root = read.root;
        for (size_t from = 0; from < read.pathLength;) {
            size_t end = from;
            while (end < read.pathLength && read.path[end] != u'\\') ++end;
            change.path.push_back(keyNameToAnsi(read.path + from, end - from));
            from = end + 1;
        }
        break;
    case regfile::Change::setValue:
        change.type = read.type;
        if (isStringType(read.type) && read.wideText)
            change.data = ansiFromUtf16(read.data, read.size);
        else
            change.data.assign(read.data, read.data + read.size);
        [[fallthrough]];
    case regfile::Change::deleteValue:
        change.name = toAnsi(read.name, read.nameLength);
        break;
    }
    changes->push_back(std::move(change));
}

struct Collecting {
    std::vector<RegFileChange>* changes;
    bool outOfMemory = false;
};

// The reader is built without exceptions, so none may pass through it: running out of memory
// stops the reading and is thrown again once the reader has returned.
bool collect(void* context, const regfile::Change& read) {
    auto* collecting = static_cast<Collecting*>(context);
    try {
        collectChange(collecting->changes, read);
        return true;
    } catch (const std::bad_alloc&) {
        collecting->outOfMemory = true;
        return false;
    }
}

}  // namespace

bool parseRegFile(const BYTE* bytes, size_t size, std::vector<RegFileChange>* changes,
                  RegFileProblem* problem) {
    changes->clear();
    std::vector<char16_t> text(size);
    size_t length = 0;
    regfile::Problem read;
    Collecting collecting{changes};
    if (regfile::decodeText(bytes, size, decodeCp1252, text.data(), &length, &read) &&
        regfile::readText(text.data(), length, collect, &collecting, &read) ==
            regfile::Outcome::read)
        return true;
    changes->clear();
    if (collecting.outOfMemory) throw std::bad_alloc();
    problem->line = read.line;
    problem->what = read.what;
    return false;
}

}  // namespace duz::stand_in
