/*
 * Builds a transcript line in memory and writes it in one piece. A line starts afresh with begin,
 * grows by a space, a label and a value with each text, number or hex call, and reaches the output
 * stream only in end, so an operation that skips end leaves no line.
 */
#include "transcript.h"

namespace {

void appendHexByte(std::string& line, unsigned value) {
    static const char digits[] = "0123456789abcdef";
    line += digits[(value >> 4) & 0xf];
    line += digits[value & 0xf];
}

}  // namespace

void Transcript::begin(uint32_t index, const char* operation) {
    line = std::to_string(index);
    line += ' ';
    line += operation;
}

void Transcript::text(const char* label, const char* value) {
    line += ' ';
    line += label;
    line += '=';
    if (!value) {
        // Without quotes, so a null pointer differs from the string "null".
        line += "null";
        return;
    }
    line += '"';
    for (const char* p = value; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\\' || c == '"') {
            line += '\\';
            line += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            line += static_cast<char>(c);
        } else {
            line += "\\x";
            appendHexByte(line, c);
        }
    }
    line += '"';
}

void Transcript::number(const char* label, int64_t value) {
    line += ' ';
    line += label;
    line += '=';
    line += std::to_string(value);
}

void Transcript::hex(const char* label, const BYTE* data, size_t size) {
    line += ' ';
    line += label;
    line += '=';
    size_t i = 0;
    while (i < size) {
        size_t run = 1;
        while (i + run < size && data[i + run] == data[i]) ++run;
        // The bytes 01 01 and nine of 00 show as 0101[00*9], while seven of 00 show as fourteen
        // digits. With size 0 only the label and the equals sign appear.
        if (run >= 8) {
            line += '[';
            appendHexByte(line, data[i]);
            line += '*' + std::to_string(run) + ']';
        } else {
            for (size_t k = 0; k < run; ++k) appendHexByte(line, data[i]);
        }
        i += run;
    }
}

void Transcript::end() {
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
}
