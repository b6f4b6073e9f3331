package vormak.kelbry.zud.zudl;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Which of the jar's files the loader takes for each system, and the names of its copies. */
class NativeLoaderNamesTest {
    private static final String LINUX = "/vormak/kelbry/zud/zudl/native/linux-x86-64/libDuz64Izu221.so";
    private static final String WINDOWS = "/vormak/kelbry/zud/zudl/native/windows-x86-64/Duz64Izu221.dll";

    static Stream<Arguments> systems() {
        return Stream.of(
                Arguments.of("Linux", "amd64", LINUX),
                Arguments.of("Linux", "x86_64", LINUX),
                Arguments.of("Windows 10", "amd64", WINDOWS),
                Arguments.of("Windows 11", "amd64", WINDOWS),
                Arguments.of("Windows Server 2019", "amd64", WINDOWS),
                Arguments.of("Windows Server 2022", "x86_64", WINDOWS),
                Arguments.of("Windows 10", "x86", null),
                Arguments.of("Windows 11", "aarch64", null),
                Arguments.of("Linux", "aarch64", null),
                Arguments.of("Linux", "i386", null),
                Arguments.of("Mac OS X", "x86_64", null),
                Arguments.of("FreeBSD", "amd64", null),
                Arguments.of("SunOS", "amd64", null),
                Arguments.of(null, "amd64", null),
                Arguments.of("Linux", null, null));
    }

    @ParameterizedTest(name = "{index}: {0} on {1}")
    @MethodSource("systems")
    void theLibraryIsChosenByTheSystemsNameAndArchitecture(String osName, String osArch, String resource) {
        assertEquals(resource, NativeLoader.resourceFor("Duz64Izu221", osName, osArch));
    }

    static Stream<Arguments> copies() {
        return Stream.of(
                Arguments.of("libDuz64Izu221.so", 0, "libDuz64Izu221.so"),
                Arguments.of("libDuz64Izu221.so", 1, "libDuz64Izu221-1.so"),
                Arguments.of("libDuz64Izu221.so", 63, "libDuz64Izu221-63.so"),
                Arguments.of("Duz64Izu221.dll", 2, "Duz64Izu221-2.dll"));
    }

    @ParameterizedTest(name = "{index}: copy {1} of {0}")
    @MethodSource("copies")
    void eachClassLoadersCopyHasANameOfItsOwn(String library, int copy, String name) {
        assertEquals(name, NativeLoader.copyName(library, copy));
    }
}
