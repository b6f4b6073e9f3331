package vormak.kelbry.zud.zudl;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Which of the jar's files the loader takes for each system, and the names of its copies. */
class NativeLoaderNamesTest {
    private static final String NATIVE = "/vormak/kelbry/zud/zudl/native/";

    // An empty column is null: no system or architecture given, no library for them.
    @ParameterizedTest(name = "{index}: {0} on {1}")
    @CsvSource(textBlock = """
            Linux,               amd64,   linux-x86-64/libDuz64Izu221.so
            Linux,               x86_64,  linux-x86-64/libDuz64Izu221.so
            Windows 10,          amd64,   windows-x86-64/Duz64Izu221.dll
            Windows 11,          amd64,   windows-x86-64/Duz64Izu221.dll
            Windows Server 2019, amd64,   windows-x86-64/Duz64Izu221.dll
            Windows Server 2022, x86_64,  windows-x86-64/Duz64Izu221.dll
            Windows 10,          x86,
            Windows 11,          aarch64,
            Linux,               aarch64,
            Linux,               i386,
            Mac OS X,            x86_64,
            FreeBSD,             amd64,
            SunOS,               amd64,
                               , amd64,
            Linux,                      ,
            """)
    void theLibraryIsChosenByTheSystemsNameAndArchitecture(String osName, String osArch, String file) {
        assertEquals(file == null ? null : NATIVE + file,
                NativeLoader.resourceFor("Duz64Izu221", osName, osArch));
    }

    @ParameterizedTest(name = "{index}: copy {1} of {0}")
    @CsvSource(textBlock = """
            libDuz64Izu221.so, 0,  libDuz64Izu221.so
            libDuz64Izu221.so, 1,  libDuz64Izu221-1.so
            libDuz64Izu221.so, 63, libDuz64Izu221-63.so
            Duz64Izu221.dll,   2,  Duz64Izu221-2.dll
            """)
    void eachClassLoadersCopyHasANameOfItsOwn(String library, int copy, String name) {
        assertEquals(name, NativeLoader.copyName(library, copy));
    }
}
