// The bridge's two string forms, driven through a JNI environment of our own: arguments taken
// in byte form arrive unchanged, those in code-page form arrive converted and cut at their
// first U+0000, results in code-page form carry the text's characters, results in byte form
// are made within their buffer; whatever fails on the way, every string taken is released and
// every buffer freed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fake_jni.h"
#include "fault_layer.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "jni_strings.h"

namespace {

using duz::BYTE_FORM;
using duz::byteFormArgument;
using duz::codePageArgument;
using duz::codePageChars;
using duz::newByteFormString;
using duz::newCodePageString;
using duz::releaseArguments;
using duz::StringArgument;
using duz::takeArguments;

// The text that the code-page form must hand on: the conversion of the characters before the
// first U+0000.
std::string expectedCodePageText(const std::u16string& units) {
    const size_t length = units.find(u'\0') == std::u16string::npos ? units.size() : units.find(u'\0');
    if (length == 0) return "";
    const auto* wide = reinterpret_cast<LPCWCH>(units.data());
    const int size = os::WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), nullptr, 0,
                                             nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    os::WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), out.data(), size, nullptr,
                            nullptr);
    return out.substr(0, std::strlen(out.c_str()));
}

FakeString drawString(FuzzInput& in) {
    FakeString s;
    const std::string bytes = in.bytes(600);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        s.units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8);
    // Modified UTF-8 holds no zero byte.
    for (char c : in.bytes(300))
        if (c) s.utf += c;
    s.refuse = in.below(32) == 0;
    return s;
}

void takeAndRelease(FuzzJvm& jvm, FuzzInput& in) {
    const size_t count = 1 + in.below(5);
    std::vector<FakeString> strings(count);
    std::vector<StringArgument> arguments;
    for (size_t i = 0; i < count; ++i) {
        strings[i] = drawString(in);
        const jstring string = in.below(40) == 0 ? nullptr : fakeString(strings[i]);
        arguments.push_back(in.below(2) ? byteFormArgument(string, "argument")
                                        : codePageArgument(string, "argument"));
    }
    // Now and then an allocation or a conversion fails.
    const bool faults = in.below(4) == 0;
    if (faults)
        duzFaultFail(in.below(2) ? DUZ_malloc : DUZ_WideCharToMultiByte,
                     static_cast<int>(in.below(4)) + 1, ERROR_NOT_ENOUGH_MEMORY,
                     static_cast<int>(in.below(2)));
    jvm.thrownClass.clear();
    if (takeArguments(&jvm.env, arguments.data(), count)) {
        check(jvm.thrownClass.empty(), "nothing is thrown when every argument is taken");
        for (size_t i = 0; i < count; ++i) {
            if (arguments[i].form == BYTE_FORM)
                check(strings[i].utf == arguments[i].text, "the byte form hands the bytes on unchanged");
            else if (!faults)
                check(expectedCodePageText(strings[i].units) == arguments[i].text,
                      "the code-page form hands on the conversion up to the first U+0000");
        }
        releaseArguments(&jvm.env, arguments.data(), count);
    }
    duzFaultReset();
    check(jvm.held == 0, "every string taken is released");
    check(duzFaultOpenAllocations() == 0, "every buffer is freed");
}

void codePageResult(FuzzJvm& jvm, FuzzInput& in) {
    std::string text;
    for (char c : in.bytes(2000))
        if (c) text += c;
    jsize length = -1;
    WCHAR* chars = codePageChars(text.c_str(), &length);
    check(chars != nullptr, "the characters are made");
    check(length == static_cast<jsize>(text.size()), "one character for each byte");
    newCodePageString(&jvm.env, chars, length);
    check(jvm.made.size() == text.size(), "the string has the text's length");
    if (!text.empty()) {
        std::string back(text.size(), '\0');
        os::WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWCH>(jvm.made.data()),
                                static_cast<int>(jvm.made.size()), back.data(),
                                static_cast<int>(back.size()), nullptr, nullptr);
        check(back == text, "the text survives the way to UTF-16 and back");
    }
    check(duzFaultOpenAllocations() == 0, "the characters are freed");
}

// A result in byte form: text of ASCII only goes to NewStringUTF unchanged, text that starts
// with a continuation byte (never modified UTF-8) is made as characters, no more of them than
// there are bytes, and without memory nothing is made and nothing stays allocated.
void byteFormResult(FuzzJvm& jvm, FuzzInput& in) {
    std::string text;
    for (char c : in.bytes(600))
        if (c) text += c;
    const bool faults = in.below(8) == 0;
    if (faults) duzFaultFail(in.below(2) ? DUZ_malloc : DUZ_MultiByteToWideChar, 1, 0, 1);
    jvm.thrownClass.clear();
    jvm.newStrings = 0;
    jvm.madeUtf.clear();
    jvm.made.clear();
    const jstring result = newByteFormString(&jvm.env, text.c_str());
    duzFaultReset();
    check(duzFaultOpenAllocations() == 0, "the characters are freed");
    if (!result) {
        check(faults && jvm.thrownClass == "java/lang/OutOfMemoryError",
              "a string is missing only for want of memory, with OutOfMemoryError");
        return;
    }
    check(jvm.newStrings == 1, "one string is made");
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) check(jvm.madeUtf == text, "ASCII goes to NewStringUTF unchanged");
    if (!text.empty() && (static_cast<unsigned char>(text[0]) & 0xC0) == 0x80)
        check(jvm.madeUtf.empty() && !jvm.made.empty(),
              "bytes that are not modified UTF-8 are made as characters");
    if (jvm.madeUtf.empty()) check(jvm.made.size() <= text.size(), "no more characters than bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    FuzzJvm jvm;
    initFuzzJvm(jvm);
    duzFaultReset();
    while (!in.empty()) {
        switch (in.below(3)) {
            case 0: takeAndRelease(jvm, in); break;
            case 1: codePageResult(jvm, in); break;
            default: byteFormResult(jvm, in); break;
        }
    }
    return 0;
}
