import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;

/** getWindowsDirectory and SendIniChangeMessage, as they answer on Linux. */
class WindowsDesktopMethodsTest {
    @Test
    void thereIsNoWindowsDirectory() {
        assertEquals("", qeRaGeneralClassw32221.getWindowsDirectory());
    }

    @Test
    void theNoticeCountsAsSentWithNothingToNotify() {
        assertEquals(1, qeRaGeneralClassw32221.SendIniChangeMessage());
    }
}
