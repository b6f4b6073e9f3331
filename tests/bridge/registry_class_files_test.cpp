// The Registry class's registry files and the stand-in's reset through the fake JVM: what Java
// receives, the exception of a bad file, and nothing held on any path.
#include <gtest/gtest.h>

#include <string>

#include "registry_class_test.h"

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
