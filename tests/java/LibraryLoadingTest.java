import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Enumeration;
import java.util.List;
import java.util.Map;
import java.util.jar.Attributes;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.jar.JarOutputStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * How the native class finds its library: java.library.path, else the file the system property
 * names, else the copy that the jar carries for the running system. Each way runs in a JVM of its
 * own, started without java.library.path, with the library's jar on its class path.
 */
class LibraryLoadingTest {
    private static final String LINUX = "/vormak/kelbry/zud/zudl/native/linux-x86-64/libDuz64Izu221.so";

    @TempDir
    Path dir;

    @Test
    void theJarCarriesTheLibraryOfThisSystem() throws IOException {
        try (JarFile jar = new JarFile(LoadProbeRun.libraryJar().toFile())) {
            assertTrue(jar.getEntry(LINUX.substring(1)).getSize() > 0);
        }
    }

    @Test
    void theJarsClassesRunOnJava8AndItsManifestNamesTheLibraryAndVersion() throws IOException {
        try (JarFile jar = new JarFile(LoadProbeRun.libraryJar().toFile())) {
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
    void withNoFlagTheJarsCopyLoadsFromTheUsersOwnFolderWhichLaterRunsReuse() throws Exception {
        Path tmp = Files.createDirectory(dir.resolve("tmp"));
        LoadProbeRun first = probe(LoadProbeRun.classPath(LoadProbeRun.libraryJar()), "-Djava.io.tmpdir=" + tmp);
        Object written = null;
        for (LoadProbeRun run : Arrays.asList(first, probe(LoadProbeRun.classPath(LoadProbeRun.libraryJar()),
                "-Djava.io.tmpdir=" + tmp))) {
            assertEquals(0, run.status, run.output);
            assertTrue(run.output.contains("SendIniChangeMessage=1\n"), run.output);
            Path library = run.library();
            assertEquals(first.library(), library);
            assertEquals(tmp.resolve("duz64izu221-" + LoadProbeRun.user()), library.getParent().getParent());
            assertTrue(library.getParent().getFileName().toString().matches("[0-9a-f]{16}"), run.output);
            assertFalse(run.output.matches("(?s).*folder=(?!rwx------\n).*"), run.output);
            assertEquals("rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(library)));
            Object fileKey = Files.readAttributes(library, BasicFileAttributes.class).fileKey();
            assertTrue(written == null || written.equals(fileKey), "the second run wrote the copy anew");
            written = fileKey;
        }
    }

    @Test
    void thePropertyNamesTheFileToLoadWhenJavaLibraryPathHasNone() throws Exception {
        Path library = Paths.get(System.getProperty("java.library.path"), "libDuz64Izu221.so").toRealPath();
        LoadProbeRun run = probe(LoadProbeRun.classPath(LoadProbeRun.libraryJar()), "-Dduz64izu221.library.file=" + library);
        assertEquals(0, run.status, run.output);
        assertEquals(library, run.library());
    }

    @Test
    void whenTheNamedFileFailsTheErrorSaysWhatWasTriedAndTheJarIsNotUsed() throws Exception {
        Path missing = dir.resolve("missing.so");
        LoadProbeRun run = probe(LoadProbeRun.classPath(LoadProbeRun.libraryJar()), "-Dduz64izu221.library.file=" + missing);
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
        LoadProbeRun run = probe(LoadProbeRun.classPath(LoadProbeRun.libraryJar()), "-Dos.arch=sparcv9");
        assertNotEquals(0, run.status);
        assertTrue(run.output.contains("; duz64izu221.library.file: not set; the jar: it carries no library"
                + " for os.name \"Linux\" and os.arch \"sparcv9\""), run.output);
    }

    @Test
    void aJarWithoutTheLibraryGivesAnErrorNamingTheResource() throws Exception {
        Path stripped = dir.resolve("without-library.jar");
        try (JarFile jar = new JarFile(LoadProbeRun.libraryJar().toFile());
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
        LoadProbeRun run = probe(LoadProbeRun.classPath(stripped));
        assertNotEquals(0, run.status);
        assertTrue(run.output.contains("; duz64izu221.library.file: not set; the jar's " + LINUX
                + ": java.io.FileNotFoundException: not on the class path"), run.output);
    }

    private LoadProbeRun probe(String classPath, String... options) throws Exception {
        return LoadProbeRun.run(classPath, List.of(), Map.of(), options);
    }
}
