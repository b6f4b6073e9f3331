// The Registry class's registry files, the rename of an export over the file it replaces, and
// the stand-in's reset through the fake JVM: what Java receives, the exception of a bad file,
// and nothing held on any path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "registry_class_test.h"
#include "scratch_directory.h"

namespace {

using RegistryClassFiles = RegistryClassTest;

Bytes asciiBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST_F(RegistryClassFiles, AnImportedFileReadsBackAndExportsAsTheRegistryEditorWrites) {
    const std::string top = "HKEY_CURRENT_USER\\" + key.path() + "\\t";
    importRegFile(asciiBytes("REGEDIT4\r\n[" + top + "]\r\n\"s\"=\"v\"\r\n"), u"seed.reg");
    EXPECT_EQ(last->pendingException().className, "");
    EXPECT_EQ(getValue(below(u"t"), u"s"), utf16Bytes(u"v"));
    const std::optional<Bytes> file = exportRegFile(below(u"t"));
    ASSERT_TRUE(file.has_value());
    const std::u16string text = u"\uFEFFWindows Registry Editor Version 5.00\r\n\r\n[" +
                                std::u16string(top.begin(), top.end()) + u"]\r\n\"s\"=\"v\"\r\n\r\n";
    EXPECT_EQ(*file, utf16Bytes(text, false));
}

TEST_F(RegistryClassFiles, ABadFileThrowsNamingTheFileAndLineAndLoadsNothing) {
    importRegFile(asciiBytes("REGEDIT4\r\n[HKEY_CURRENT_USER\\" + key.path() + "\\x]\r\n@ \"v\"\r\n"),
                  u"C:\\seeds\\bad.reg");
    const RegistryFailure thrown = failure();
    EXPECT_EQ(thrown.status, 13);
    EXPECT_EQ(thrown.statusName.text, u"InvalidData");
    EXPECT_EQ(thrown.file.text, u"C:\\seeds\\bad.reg");
    EXPECT_EQ(thrown.line, 3);
    EXPECT_EQ(thrown.problem.text, u"no '=' after the value name");
    EXPECT_FALSE(keyExists(below(u"x")));
}

TEST_F(RegistryClassFiles, ExportingAMissingKeyThrowsItsStatusAndKey) {
    EXPECT_EQ(exportRegFile(below(u"missing")), std::nullopt);
    const RegistryFailure thrown = failure();
    EXPECT_EQ(thrown.statusName.text, u"KeyNotFound");
    EXPECT_EQ(thrown.path.text, below(u"missing"));
}

TEST_F(RegistryClassFiles, NullArgumentsThrowNamingThem) {
    JNIEnv* env = last->env();
    reg->importRegFile(env, nullptr, nullptr, last->string(u"f.reg"));
    EXPECT_EQ(last->pendingException().className, "java/lang/NullPointerException");
    EXPECT_EQ(last->pendingException().message, u"file");
    last = std::make_unique<FakeJvm>();
    reg->importRegFile(last->env(), nullptr, last->byteArray({}), nullptr);
    EXPECT_EQ(last->pendingException().message, u"fileName");
}

TEST_F(RegistryClassFiles, TheResetEmptiesOnlyTheLinuxStandIn) {
    createKey(below(u"kept"));
    resetStandIn();
#ifdef _WIN32
    EXPECT_EQ(last->pendingException().className, "java/lang/UnsupportedOperationException");
    EXPECT_TRUE(keyExists(below(u"kept")));
#else
    EXPECT_EQ(last->pendingException().className, "");
    EXPECT_FALSE(keyExists(below(u"kept")));
#endif
}

// The scratch directory's names are ASCII.
std::u16string widened(const std::string& path) { return std::u16string(path.begin(), path.end()); }

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// What the file holds, or "(none)" when there is no file of that name.
std::string textOf(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) return "(none)";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The new file takes the old one's place as one step, asked to be written through to the disk;
// a failure gives its Windows code and leaves both names as they were.
TEST_F(RegistryClassFiles, AFileIsRenamedOverAnotherWrittenThroughOrLeftAsItWas) {
    struct Case {
        const char* label;
        std::function<std::string(const ScratchDirectory&)> to;  // makes what lies there
        bool fromExists;
        jint expected;
    };
    const char separator = std::filesystem::path::preferred_separator;
    const Case cases[] = {
        {"over a file", [](const ScratchDirectory& s) { writeText(s.path("old.reg"), "old");
                                                        return s.path("old.reg"); }, true, 0},
        {"to a name not taken", [](const ScratchDirectory& s) { return s.path("free.reg"); }, true, 0},
        {"from a name not taken", [](const ScratchDirectory& s) { writeText(s.path("old.reg"), "old");
                                                                   return s.path("old.reg"); },
         false, ERROR_FILE_NOT_FOUND},
        {"into a folder that is not there",
         [=](const ScratchDirectory& s) { return s.path("nowhere") + separator + "old.reg"; }, true,
         ERROR_PATH_NOT_FOUND},
        {"over a folder", [](const ScratchDirectory& s) { return s.directory("old.reg"); }, true,
         ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory scratch;
        const std::string from = scratch.path("new.reg");
        if (c.fromExists) writeText(from, "new");
        const std::string to = c.to(scratch);
        const std::string before = textOf(to);
        reg->faultReset();
        EXPECT_EQ(replaceFile(widened(from), widened(to)), c.expected);
        EXPECT_EQ(last->pendingException().className, "");
        DuzFaultCall call{};
        ASSERT_EQ(reg->faultLastCall(DUZ_MoveFileExW, &call), 1);
        EXPECT_EQ(call.options, static_cast<uint32_t>(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
        EXPECT_EQ(textOf(to), c.expected == 0 ? "new" : before);
        EXPECT_EQ(textOf(from), c.expected == 0 || !c.fromExists ? "(none)" : "new");
    }
}

// A rename that the system refuses (here planned) reports the system's code, with nothing
// moved; a null name throws naming it, before anything is tried.
TEST_F(RegistryClassFiles, ARefusedRenameGivesTheSystemsCodeAndANullNameThrows) {
    ScratchDirectory scratch;
    const std::string from = scratch.path("new.reg"), to = scratch.path("old.reg");
    writeText(from, "new");
    writeText(to, "old");
    reg->faultFail(DUZ_MoveFileExW, 1, ERROR_SHARING_VIOLATION, 0);
    EXPECT_EQ(replaceFile(widened(from), widened(to)), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(textOf(from), "new");
    EXPECT_EQ(textOf(to), "old");
    for (const bool fromNull : {true, false}) {
        SCOPED_TRACE(fromNull ? "from null" : "to null");
        last = std::make_unique<FakeJvm>();
        const jstring fromText = fromNull ? nullptr : last->string(widened(from));
        const jstring toText = fromNull ? last->string(widened(to)) : nullptr;
        EXPECT_EQ(reg->replaceFile(last->env(), nullptr, fromText, toText), 0);
        EXPECT_EQ(last->pendingException().className, "java/lang/NullPointerException");
        EXPECT_EQ(last->pendingException().message, fromNull ? u"from" : u"to");
        EXPECT_EQ(last->heldStrings(), 0);
    }
    EXPECT_EQ(textOf(to), "old");
}

TEST_F(RegistryClassFiles, EveryFailingStepOfAnImportOrExportHoldsNothing) {
    createKey(below(u"t\\sub"));
    const Bytes file = asciiBytes("REGEDIT4\r\n[HKEY_CURRENT_USER\\" + key.path() + "\\in]\r\n\"s\"=\"x\"\r\n");
    for (int nth = 1; nth <= 4; ++nth) {
        for (int call : {DUZ_malloc, DUZ_RegCreateKeyExW, DUZ_RegSetValueExW, DUZ_RegOpenKeyExW,
                         DUZ_RegEnumKeyExW, DUZ_RegEnumValueW}) {
            SCOPED_TRACE(testing::Message() << "call " << call << ", number " << nth);
            reg->faultReset();
            reg->faultFail(call, nth, call == DUZ_malloc ? 0 : ERROR_ACCESS_DENIED, 0);
            importRegFile(file, u"in.reg");
            reg->faultReset();
            reg->faultFail(call, nth, call == DUZ_malloc ? 0 : ERROR_ACCESS_DENIED, 0);
            exportRegFile(below(u"t"));
            reg->faultReset();
        }
    }
}

}  // namespace
