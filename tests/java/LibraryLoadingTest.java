import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.DataInputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Enumeration;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.jar.Attributes;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.jar.JarOutputStream;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * How the native class finds its library: java.library.path, else the file the system property
 * names, else the copy that the jar carries for the running system. Each way runs in a JVM of its
 * own, started without java.library.path, with the library's jar on its class path.
 */
class LibraryLoadingTest {
    private static final String LINUX = "/vormak/kelbry/zud/zudl/native/linux-x86-64/libDuz64Izu221.so";
    private static final String WINDOWS = "/vormak/kelbry/zud/zudl/native/windows-x86-64/Duz64Izu221.dll";

    @TempDir
    Path dir;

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
                Arguments.of("SunOS", "amd64", null));
    }

    @ParameterizedTest(name = "{index}: {0} on {1}")
    @MethodSource("systems")
    void theLibraryIsChosenByTheSystemsNameAndArchitecture(String osName, String osArch, String resource) {
        assertEquals(resource, qeRaGeneralClassw32221.Library.resourceFor(osName, osArch));
    }

    @Test
    void theJarCarriesTheLibraryOfThisSystem() throws IOException {
        try (JarFile jar = new JarFile(libraryJar().toFile())) {
            assertTrue(jar.getEntry(LINUX.substring(1)).getSize() > 0);
        }
    }

    @Test
    void theJarsClassesRunOnJava8AndItsManifestNamesTheLibraryAndVersion() throws IOException {
        try (JarFile jar = new JarFile(libraryJar().toFile())) {
            Attributes manifest = jar.getManifest().getMainAttributes();
            assertEquals("Duz64Izu221", manifest.getValue("Implementation-Title"));
            assertTrue(manifest.getValue("Implementation-Version").matches("[0-9]+\\.[0-9]+\\.[0-9]+"),
                    manifest.getValue("Implementation-Version"));

            List<String> classes = new ArrayList<>();
            for (Enumeration<JarEntry> entries = jar.entries(); entries.hasMoreElements(); ) {
                JarEntry entry = entries.nextElement();
                if (entry.getName().endsWith(".class")) {
                    classes.add(entry.getName());
                    try (DataInputStream in = new DataInputStream(jar.getInputStream(entry))) {
                        assertEquals(0xCAFEBABE, in.readInt());
                        in.readUnsignedShort();
                        assertEquals(52, in.readUnsignedShort(), entry.getName() + " is not Java 8 class file");
                    }
                }
            }
            assertTrue(classes.contains("vormak/kelbry/zud/zudl/Duz64Izu221.class"), classes::toString);
            assertTrue(classes.contains("qeRaGeneralClassw32221.class"), classes::toString);
        }
    }

    @Test
    void withNoFlagTheJarsCopyLoadsFromAFolderOfItsOwnThatOnlyTheOwnerEntersAndGoesAtExit()
            throws Exception {
        Probe first = probe(classPath(libraryJar()));
        Probe second = probe(classPath(libraryJar()));
        for (Probe run : Arrays.asList(first, second)) {
            assertEquals(0, run.status, run.output);
            assertTrue(run.output.contains("SendIniChangeMessage=1\n"), run.output);
            Path library = run.mapped();
            assertEquals("libDuz64Izu221.so", library.getFileName().toString());
            assertEquals(Paths.get(System.getProperty("java.io.tmpdir")), library.getParent().getParent());
            assertTrue(library.getParent().getFileName().toString().startsWith("duz64izu221-"), run.output);
            assertTrue(run.output.contains("folder=rwx------\n"), run.output);
            assertFalse(Files.exists(library.getParent()), "left behind: " + library.getParent());
        }
        assertNotEquals(first.mapped().getParent(), second.mapped().getParent());
    }

    @Test
    void thePropertyNamesTheFileToLoadWhenJavaLibraryPathHasNone() throws Exception {
        Path library = Paths.get(System.getProperty("java.library.path"), "libDuz64Izu221.so").toRealPath();
        Probe run = probe(classPath(libraryJar()), "-Dduz64izu221.library.file=" + library);
        assertEquals(0, run.status, run.output);
        assertEquals(library, run.mapped());
    }

    @Test
    void whenTheNamedFileFailsTheErrorSaysWhatWasTriedAndTheJarIsNotUsed() throws Exception {
        Path missing = dir.resolve("missing.so");
        Probe run = probe(classPath(libraryJar()), "-Dduz64izu221.library.file=" + missing);
        assertNotEquals(0, run.status);
        assertTrue(run.output.contains("java.lang.UnsatisfiedLinkError: The native library Duz64Izu221 could not"
                + " be loaded. Tried: System.loadLibrary(\"Duz64Izu221\") with java.library.path \""), run.output);
        assertTrue(run.output.contains("no Duz64Izu221 in java.library.path"), run.output);
        assertTrue(run.output.contains("; System.load(\"" + missing + "\") of the file named by"
                + " duz64izu221.library.file: Can't load library: " + missing), run.output);
        assertFalse(run.output.contains("the jar"), run.output);
    }

    @Test
    void onASystemTheJarHasNoLibraryForTheErrorNamesTheSystem() throws Exception {
        Probe run = probe(classPath(libraryJar()), "-Dos.arch=sparcv9");
        assertNotEquals(0, run.status);
        assertTrue(run.output.contains("; duz64izu221.library.file: not set; the jar: it carries no library"
                + " for os.name \"Linux\" and os.arch \"sparcv9\""), run.output);
    }

    @Test
    void aJarWithoutTheLibraryGivesAnErrorNamingTheResource() throws Exception {
        Path stripped = dir.resolve("without-library.jar");
        try (JarFile jar = new JarFile(libraryJar().toFile());
                JarOutputStream out = new JarOutputStream(Files.newOutputStream(stripped), jar.getManifest())) {
            for (Enumeration<JarEntry> entries = jar.entries(); entries.hasMoreElements(); ) {
                JarEntry entry = entries.nextElement();
                if (entry.getName().startsWith("META-INF/") || entry.getName().contains("/native/")) {
                    continue;
                }
                out.putNextEntry(new JarEntry(entry.getName()));
                try (InputStream in = jar.getInputStream(entry)) {
                    in.transferTo(out);
                }
            }
        }
        Probe run = probe(classPath(stripped));
        assertNotEquals(0, run.status);
        assertTrue(run.output.contains("; duz64izu221.library.file: not set; the jar's " + LINUX
                + ": java.io.FileNotFoundException: not on the class path"), run.output);
    }

    /** The jar the native class came from: the library's jar as built. */
    private static Path libraryJar() {
        try {
            return Paths.get(qeRaGeneralClassw32221.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        } catch (java.net.URISyntaxException e) {
            throw new AssertionError(e);
        }
    }

    /** The given jar and the tests' own jar, where the probe is. */
    private static String classPath(Path jar) throws Exception {
        Path tests = Paths.get(LoadProbe.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        return jar + File.pathSeparator + tests;
    }

    private static final class Probe {
        final int status;
        final String output;

        Probe(int status, String output) {
            this.status = status;
            this.output = output;
        }

        Path mapped() {
            List<String> files = new ArrayList<>();
            for (String line : output.split("\n")) {
                if (line.startsWith("mapped=")) {
                    files.add(line.substring("mapped=".length()));
                }
            }
            assertEquals(1, files.size(), output);
            return Paths.get(files.get(0));
        }
    }

    /** Runs LoadProbe in a new JVM with the options, without java.library.path or JVM options. */
    private Probe probe(String classPath, String... options) throws Exception {
        List<String> command = new ArrayList<>();
        command.add(Paths.get(System.getProperty("java.home"), "bin", "java").toString());
        command.addAll(Arrays.asList(options));
        command.add("-cp");
        command.add(classPath);
        command.add("LoadProbe");
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true);
        builder.environment().remove("JDK_JAVA_OPTIONS");
        builder.environment().remove("JAVA_TOOL_OPTIONS");
        builder.environment().remove("LD_LIBRARY_PATH");
        Process child = builder.start();
        String output = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(child.waitFor(60, TimeUnit.SECONDS));
        return new Probe(child.exitValue(), output);
    }
}
