// Reads a registry file into its changes through the shared reader, with the names and string
// data in UTF-16, as the registry holds them. Nothing is applied here, so a file with a problem
// anywhere changes nothing.
#include <cstring>
#include <new>

#include "linux/codepage/active_code_page.h"
#include "reg_file.h"
#include "reg_file_reader.h"

namespace duz::stand_in {

namespace {

// Text in the registry editor's code page as it converts it (MultiByteToWideChar), into room
// for at least one unit a byte; the count of units. A program whose manifest asks for UTF-8
// still finds the files of the system's registry editor in the system's code page.
size_t fromCodePage(const BYTE* bytes, size_t size, char16_t* text) {
    if (size == 0) return 0;
    const int length = static_cast<int>(size);
    return static_cast<size_t>(
        target::MultiByteToWideChar(duz::codepage::systemCodePage(), 0,
                                    reinterpret_cast<LPCCH>(bytes), length,
                                    reinterpret_cast<LPWSTR>(text), length));
}

// A REGEDIT4 file is converted line by line, as the registry editor reads it, so that a lead
// byte at the end of a line stays on its line.
size_t decodeAnsiLines(const BYTE* bytes, size_t size, char16_t* text) {
    size_t units = 0;
    for (size_t start = 0; start < size;) {
        const auto* end =
            static_cast<const BYTE*>(std::memchr(bytes + start, '\n', size - start));
        const size_t length = end ? static_cast<size_t>(end - bytes) - start : size - start;
        units += fromCodePage(bytes + start, length, text + units);
        if (end) text[units++] = u'\n';
        start += length + 1;
    }
    return units;
}

std::vector<BYTE> bytesOf(const char16_t* units, size_t count) {
    std::vector<BYTE> bytes(count * sizeof(char16_t));
    if (count) std::memcpy(bytes.data(), units, bytes.size());
    return bytes;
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
            change.path.emplace_back(read.path + from, end - from);
            from = end + 1;
        }
        break;
    case regfile::Change::setValue:
        change.type = read.type;
        if (isStringType(read.type) && !read.wideText) {
            // String-typed hex data of a REGEDIT4 file is in the ANSI code page.
            std::u16string text(read.size, u'\0');
            text.resize(fromCodePage(read.data, read.size, text.data()));
            change.data = bytesOf(text.data(), text.size());
        } else {
            change.data.assign(read.data, read.data + read.size);
        }
        [[fallthrough]];
    case regfile::Change::deleteValue:
        change.name.assign(read.name, read.nameLength);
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
    if (regfile::decodeText(bytes, size, decodeAnsiLines, text.data(), &length, &read) &&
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
