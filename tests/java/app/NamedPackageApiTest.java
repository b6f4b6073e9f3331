package app;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.Constructor;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.Comparator;
import java.util.UUID;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import vormak.kelbry.zud.zudl.Duz64Izu221;
import vormak.kelbry.zud.zudl.ZudlNativeException;

/**
 * The library called as an application in a named package calls it: through
 * vormak.kelbry.zud.zudl.Duz64Izu221, which hands every call to the native class.
 */
class NamedPackageApiTest {
    private static final String ROOT = "HKEY_CURRENT_USER";
    private static final String LOCAL = "";
    private static final int WRITABLE_FILE = 33206;
    private static final int DIRECTORY = 16895;

    private final String key = "Software\\Duz64Izu221NamedPackage\\" + UUID.randomUUID();
    private final String variable = "DUZ_NAMED_" + UUID.randomUUID().toString().replace('-', '_');

    @TempDir
    Path dir;

    @AfterEach
    void restore() {
        Duz64Izu221.changeDir(System.getProperty("user.dir"));
        Duz64Izu221.PutEnv(variable, "");
    }

    @Test
    void itHasTheNativeClassesEightMethodsAndNothingElseCallersCouldReach() throws Exception {
        Class<?> natives = Class.forName("qeRaGeneralClassw32221");
        Comparator<Method> byName = Comparator.comparing(Method::getName);
        Method[] expected = Arrays.stream(natives.getDeclaredMethods())
                .filter(m -> Modifier.isPublic(m.getModifiers())).sorted(byName).toArray(Method[]::new);
        Method[] api = Arrays.stream(Duz64Izu221.class.getDeclaredMethods())
                .filter(m -> !Modifier.isPrivate(m.getModifiers())).sorted(byName).toArray(Method[]::new);

        assertEquals(8, expected.length);
        assertEquals(expected.length, api.length);
        for (int i = 0; i < api.length; i++) {
            Method method = api[i];
            assertEquals(expected[i].getName(), method.getName());
            assertArrayEquals(expected[i].getParameterTypes(), method.getParameterTypes(), method.getName());
            assertEquals(expected[i].getReturnType(), method.getReturnType(), method.getName());
            assertEquals(Modifier.PUBLIC | Modifier.STATIC, method.getModifiers(), method.getName());
        }
        assertEquals(Modifier.PUBLIC | Modifier.FINAL, Duz64Izu221.class.getModifiers());
        Constructor<?>[] constructors = Duz64Izu221.class.getDeclaredConstructors();
        assertEquals(1, constructors.length);
        assertTrue(Modifier.isPrivate(constructors[0].getModifiers()));
    }

    @Test
    void everyMethodGivesWhatTheNativeMethodGives() throws IOException {
        Duz64Izu221.RegSetValue(ROOT, key, "Greeting", "hello", LOCAL);
        Duz64Izu221.RegSetValue(ROOT, key, "", "default", LOCAL);
        assertEquals("hello", Duz64Izu221.RegGetValue(ROOT, key, "Greeting", LOCAL));
        assertEquals("default", Duz64Izu221.RegGetValue(ROOT, key, "", LOCAL));

        Files.createFile(dir.resolve("notes.txt"));
        Duz64Izu221.changeDir(dir.toString());
        assertEquals(WRITABLE_FILE, Duz64Izu221.getPermissions("notes.txt"));
        assertEquals(DIRECTORY, Duz64Izu221.getPermissions("."));
        assertEquals(-1, Duz64Izu221.getPermissions("missing.txt"));

        Duz64Izu221.PutEnv(variable, "teal");
        assertEquals("teal", Duz64Izu221.GetEnv(variable.toLowerCase(java.util.Locale.ROOT)));
        Duz64Izu221.PutEnv(variable, "");
        assertEquals("", Duz64Izu221.GetEnv(variable));

        assertEquals("", Duz64Izu221.getWindowsDirectory());
        assertEquals(1, Duz64Izu221.SendIniChangeMessage());
    }

    static Stream<Arguments> failures() {
        return Stream.of(
                Arguments.of("KeyNotFound", (Executable) () ->
                        Duz64Izu221.RegGetValue(ROOT, "Software\\Duz64Izu221NamedPackage\\missing", "v", LOCAL)),
                Arguments.of("InvalidKey", (Executable) () ->
                        Duz64Izu221.RegSetValue("HKEY_NOWHERE", "Software", "v", "t", LOCAL)),
                Arguments.of("InvalidKey", (Executable) () ->
                        Duz64Izu221.RegGetValue("HKEY_NOWHERE", "Software", "v", LOCAL)),
                Arguments.of("NodeUnreachable", (Executable) () ->
                        Duz64Izu221.RegGetValue(ROOT, "Software", "v", "no-such-host.invalid")),
                Arguments.of("", (Executable) () -> Duz64Izu221.changeDir("/no/such/directory")));
    }

    /** The exception arrives as the native method threw it, neither wrapped nor replaced. */
    @ParameterizedTest(name = "{index}: \"{0}\"")
    @MethodSource("failures")
    void aNativeFailureArrivesAsZudlNativeExceptionItself(String message, Executable call) {
        Throwable thrown = assertThrows(Throwable.class, call);
        assertEquals(ZudlNativeException.class, thrown.getClass());
        assertEquals(message, thrown.getMessage());
        assertEquals(null, thrown.getCause());
    }

    static Stream<Arguments> nullArguments() {
        String n = null;
        return Stream.of(
                Arguments.of("root", (Executable) () -> Duz64Izu221.RegSetValue(n, "k", "v", "t", "")),
                Arguments.of("subKey", (Executable) () -> Duz64Izu221.RegSetValue(ROOT, n, "v", "t", "")),
                Arguments.of("valueName", (Executable) () -> Duz64Izu221.RegSetValue(ROOT, "k", n, "t", "")),
                Arguments.of("value", (Executable) () -> Duz64Izu221.RegSetValue(ROOT, "k", "v", n, "")),
                Arguments.of("machine", (Executable) () -> Duz64Izu221.RegSetValue(ROOT, "k", "v", "t", n)),
                Arguments.of("root", (Executable) () -> Duz64Izu221.RegGetValue(n, "k", "v", "")),
                Arguments.of("subKey", (Executable) () -> Duz64Izu221.RegGetValue(ROOT, n, "v", "")),
                Arguments.of("valueName", (Executable) () -> Duz64Izu221.RegGetValue(ROOT, "k", n, "")),
                Arguments.of("machine", (Executable) () -> Duz64Izu221.RegGetValue(ROOT, "k", "v", n)),
                Arguments.of("path", (Executable) () -> Duz64Izu221.changeDir(n)),
                Arguments.of("path", (Executable) () -> Duz64Izu221.getPermissions(n)),
                Arguments.of("name", (Executable) () -> Duz64Izu221.GetEnv(n)),
                Arguments.of("name", (Executable) () -> Duz64Izu221.PutEnv(n, "value")),
                Arguments.of("value", (Executable) () -> Duz64Izu221.PutEnv("DUZ_NAMED_NULL", n)));
    }

    @ParameterizedTest(name = "{index}: null {0}")
    @MethodSource("nullArguments")
    void aNullArgumentThrowsTheNativeNullPointerExceptionNamingIt(String argument, Executable call) {
        Throwable thrown = assertThrows(Throwable.class, call);
        assertEquals(NullPointerException.class, thrown.getClass());
        assertEquals(argument, thrown.getMessage());
    }

    /**
     * changeDir moves the process, so relative names that the OS resolves follow it, while
     * user.dir, against which Java makes paths absolute, keeps the directory the JVM started in.
     */
    @Test
    void changeDirMovesRelativeOpensButNotTheAbsolutePathsJavaMakes() throws IOException {
        String started = System.getProperty("user.dir");
        Files.write(dir.resolve("moved.txt"), "here".getBytes(StandardCharsets.US_ASCII));
        Duz64Izu221.changeDir(dir.toString());

        assertEquals(started, System.getProperty("user.dir"));
        assertEquals(Paths.get(started, "moved.txt"), Paths.get("moved.txt").toAbsolutePath());
        assertEquals(new File(started, "moved.txt").getPath(), new File("moved.txt").getAbsolutePath());
        assertFalse(Files.exists(Paths.get("moved.txt").toAbsolutePath()));
        try (InputStream in = new java.io.FileInputStream("moved.txt")) {
            assertEquals("here", new String(in.readAllBytes(), StandardCharsets.US_ASCII));
        }
        assertEquals("here", new String(Files.readAllBytes(Paths.get("moved.txt")), StandardCharsets.US_ASCII));
        assertEquals(WRITABLE_FILE, Duz64Izu221.getPermissions("moved.txt"));
    }

    /**
     * System.getenv answers from a copy that the JVM makes of the environment the first time it
     * is read; GetEnv reads the process's own environment, which PutEnv changes.
     */
    @Test
    void putEnvChangesGetEnvButNotSystemGetenvOnceJavaHasReadTheEnvironment() {
        assertEquals(null, System.getenv(variable));
        Duz64Izu221.PutEnv(variable, "set");
        assertEquals("set", Duz64Izu221.GetEnv(variable));
        assertEquals(null, System.getenv(variable));
        assertFalse(System.getenv().containsKey(variable));
    }
}
