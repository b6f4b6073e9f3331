package app;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.MethodOrderer;
import org.junit.jupiter.api.Nested;
import org.junit.jupiter.api.Order;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestMethodOrder;
import org.junit.platform.engine.TestExecutionResult;
import org.junit.platform.engine.discovery.DiscoverySelectors;
import org.junit.platform.launcher.Launcher;
import org.junit.platform.launcher.TestExecutionListener;
import org.junit.platform.launcher.TestIdentifier;
import org.junit.platform.launcher.core.LauncherDiscoveryRequestBuilder;
import org.junit.platform.launcher.core.LauncherFactory;
import vormak.kelbry.zud.zudl.Registry;
import vormak.kelbry.zud.zudl.junit5.RegistrySeed;

/**
 * {@link RegistrySeed}: each test of the class starts from the seed, whatever the test before it
 * changed; a method's files come after the class's, and a nested class's tests take the files of
 * the classes it lies in first; a missing or bad file fails the test, a missing one before the
 * registry is touched. The classes that fail are run through the launcher.
 */
@RegistrySeed({"/seed/class-seed.reg"})
@TestMethodOrder(MethodOrderer.OrderAnnotation.class)
class RegistrySeedExtensionTest {
    static final String KEY = "Software\\Duz64Izu221 Seed Test";

    /** The class's seed is in place, and the last file gave "Order" and "Nested" (null: none). */
    private static void assertSeeded(String order, Integer nested) {
        assertEquals("seeded", Registry.LOCAL.getString("HKCU", KEY, "Mode"));
        assertEquals(order, Registry.LOCAL.getString("HKCU", KEY, "Order"));
        if (nested == null) {
            assertFalse(Registry.LOCAL.valueExists("HKCU", KEY, "Nested"));
        } else {
            assertEquals(nested, Registry.LOCAL.getInt("HKCU", KEY, "Nested"));
        }
    }

    @Test
    @Order(1)
    void theFirstTestFindsTheSeedAndChangesIt() {
        assertEquals("seeded", Registry.LOCAL.getString("HKCU", KEY, "Mode"));
        Registry.LOCAL.setString("HKCU", KEY, "Mode", "changed");
        Registry.LOCAL.setString("HKCU", "Software\\Left Behind", "v", "x");
    }

    @Test
    @Order(2)
    void theNextTestFindsTheSeedAgainAndNothingElse() {
        assertEquals("seeded", Registry.LOCAL.getString("HKCU", KEY, "Mode"));
        assertFalse(Registry.LOCAL.keyExists("HKCU", "Software\\Left Behind"));
        assertFalse(Registry.LOCAL.keyExists("HKCU", KEY + "\\Method"));
    }

    @Test
    @Order(3)
    @RegistrySeed({"/seed/method-seed.reg"})
    void aMethodsFilesComeAfterTheClasss() {
        assertEquals("seeded", Registry.LOCAL.getString("HKCU", KEY, "Mode"));
        assertEquals(2, Registry.LOCAL.getInt("HKCU", KEY + "\\Method", "Extra"));
    }

    /** Takes the enclosing class's files, having none of its own. */
    @Nested
    class NestedWithoutFiles {
        @Test
        void findsTheEnclosingClasssSeed() {
            assertSeeded("class", null);
        }
    }

    /** Each file changes "Order", so what it holds tells which file came last. */
    @Nested
    @RegistrySeed({"/seed/nested-seed.reg"})
    class NestedWithFiles {
        @Test
        void itsFilesComeAfterTheEnclosingClasss() {
            assertSeeded("nested", 1);
        }

        @Test
        @RegistrySeed({"/seed/nested-method-seed.reg"})
        void aMethodsFilesComeLast() {
            assertSeeded("method", 1);
        }

        @Nested
        class Deeper {
            @Test
            void takesTheFilesOfEveryClassItLiesIn() {
                assertSeeded("nested", 1);
            }
        }
    }

    /** Names a file that is not on the class path. */
    @RegistrySeed({"/seed/class-seed.reg", "no-such-seed.reg"})
    static class MissingFile {
        @Test
        void runs() {}
    }

    /** Names a file with an error in its fourth line. */
    @RegistrySeed({"/seed/bad-seed.reg"})
    static class BadFile {
        @Test
        void runs() {}
    }

    private static List<Throwable> failuresOf(Class<?> testClass) {
        List<Throwable> failures = new ArrayList<>();
        Launcher launcher = LauncherFactory.create();
        launcher.execute(LauncherDiscoveryRequestBuilder.request()
                .selectors(DiscoverySelectors.selectClass(testClass)).build(),
                new TestExecutionListener() {
                    @Override
                    public void executionFinished(TestIdentifier test, TestExecutionResult result) {
                        result.getThrowable().ifPresent(failures::add);
                    }
                });
        return failures;
    }

    @Test
    @Order(4)
    void aMissingFileFailsTheTestBeforeTheRegistryIsTouched() {
        Registry.LOCAL.setString("HKCU", "Software\\Still Here", "v", "x");
        List<Throwable> failures = failuresOf(MissingFile.class);
        assertEquals(1, failures.size());
        assertEquals("org.junit.jupiter.api.extension.ExtensionConfigurationException",
                failures.get(0).getClass().getName());
        assertEquals("@RegistrySeed: no class path resource no-such-seed.reg for "
                + MissingFile.class.getName()
                + " (a name is relative to the class's package unless it begins with '/')",
                failures.get(0).getMessage());
        assertTrue(Registry.LOCAL.keyExists("HKCU", "Software\\Still Here"));
    }

    @Test
    @Order(5)
    void aBadFileFailsTheTestNamingItsLine() {
        List<Throwable> failures = failuresOf(BadFile.class);
        assertEquals(1, failures.size());
        assertTrue(failures.get(0).getMessage().matches(
                "InvalidData: jar:file:.*!/seed/bad-seed\\.reg, line 4: no '=' after the value name"),
                failures.get(0).getMessage());
    }
}
