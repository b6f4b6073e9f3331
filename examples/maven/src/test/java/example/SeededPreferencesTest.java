package example;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;
import vormak.kelbry.zud.zudl.junit5.RegistrySeed;

/**
 * Each test starts from the registry of preferences.reg (next to this class in
 * src/test/resources), so neither sees what the other changed, whichever runs first. Seeded once
 * for the whole JVM instead (DUZ64IZU221_REGISTRY), the second to run would find "changed".
 * Linux only: on Windows the registry is the real one, and the extension refuses to empty it.
 */
@RegistrySeed({"preferences.reg"})
class SeededPreferencesTest {
    private final Preferences preferences = new Preferences("Duz64Izu221Example");

    @Test
    void oneTestChangesTheColour() {
        assertEquals("dark", preferences.get("Colour", "none"));
        preferences.put("Colour", "changed");
        assertEquals("changed", preferences.get("Colour", "none"));
    }

    @Test
    void anotherTestStillFindsTheSeededColour() {
        assertEquals("dark", preferences.get("Colour", "none"));
        preferences.put("Colour", "changed");
    }
}
