import static org.junit.jupiter.api.Assertions.assertDoesNotThrow;
import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
import java.nio.file.Path;
import java.time.Duration;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.DynamicTest;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The load and the hostile input run against the library built with the counting os layer,
 * which this JVM loads in place of the shipped one: afterwards no registry handle is open and
 * no heap block is unfreed.
 */
class NothingLeftOpenFaultTest {
    @TempDir
    Path dir;

    @AfterEach
    void restoreDirectory() {
        qeRaGeneralClassw32221.changeDir(System.getProperty("user.dir"));
    }

    private static void assertNothingOpen(String after) {
        assertEquals(0, FaultCounters.openHandles(), () -> "registry handles open after " + after);
        assertEquals(0, FaultCounters.openAllocations(), () -> "heap blocks unfreed after " + after);
    }

    @Test
    void theCountersAreThoseOfTheLibraryInUse() {
        FaultCounters.reset();
        NativeAssertions.assertNativeFailure("KeyNotFound", () -> qeRaGeneralClassw32221.RegGetValue(
                HostileInputTest.ROOT, HostileInputTest.ownKey(), "Value", HostileInputTest.LOCAL));
        assertEquals(1, FaultCounters.openKeyCalls());
    }

    @Test
    void theLoadLeavesNothingOpen() throws Exception {
        LoadTest.load(dir, Duration.ofSeconds(2));
        assertNothingOpen("the load");
    }

    @Test
    void hostileInputLeavesNothingOpen() throws IOException {
        for (DynamicTest each : (Iterable<DynamicTest>) HostileInputTest.cases(dir)::iterator) {
            assertDoesNotThrow(each.getExecutable(), each.getDisplayName());
            assertNothingOpen(each.getDisplayName());
        }
    }
}
