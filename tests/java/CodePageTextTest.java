import static org.junit.jupiter.api.Assertions.assertEquals;

import java.nio.charset.Charset;
import java.util.UUID;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * The registry methods through a real JVM in the ANSI code page that the Linux stand-in runs
 * in, which the build's test runs set with DUZ64IZU221_CODEPAGE: text of the code page's own
 * characters comes back whole, and the value's limit counts its bytes in that code page.
 */
class CodePageTextTest {
    private static final String ROOT = "HKEY_CURRENT_USER";
    private static final String LOCAL = "";
    private static final String CODE_PAGE = System.getenv().getOrDefault("DUZ64IZU221_CODEPAGE", "1252");

    /** Text of the code page's own characters, and Java's name of the code page. */
    private static String sample() {
        switch (CODE_PAGE) {
            case "932": return "日本語のソフト表示、カタカナ";
            case "936": return "简体中文的文本";
            case "949": return "한국어 텍스트입니다";
            case "950": return "繁體中文的許功蓋";
            case "65001": return "UTF-8: 日本語, 한국어, Ελληνικά, 😀";
            case "874": return "ภาษาไทย ABC";
            case "1250": return "Zażółć gęślą jaźń";
            case "1251": return "Привет, мир";
            case "1253": return "Καλημέρα κόσμε";
            case "1254": return "İstanbul ğüşıöç";
            case "1255": return "שלום עולם";
            case "1256": return "مرحبا بالعالم";
            case "1257": return "Ąžuolas ėjo į šilą";
            // A letter and a combining tone mark, as 1258 has them.
            case "1258": return "Tiê\u0301ng Viê\u0323t";
            default: return "Café crème, naïve façade";
        }
    }

    private static Charset charset() {
        switch (CODE_PAGE) {
            case "932": return Charset.forName("windows-31j");
            case "936": return Charset.forName("GBK");
            case "949": return Charset.forName("x-windows-949");
            case "950": return Charset.forName("x-windows-950");
            case "65001": return Charset.forName("UTF-8");
            case "874": return Charset.forName("x-windows-874");
            default: return Charset.forName("windows-" + CODE_PAGE);
        }
    }

    private String key;

    @BeforeEach
    void pickOwnKey() {
        key = "Software\\Duz64Izu221Tests\\" + UUID.randomUUID();
    }

    @Test
    void theCodePagesOwnTextComesBackWhole() {
        qeRaGeneralClassw32221.RegSetValue(ROOT, key, sample(), sample(), LOCAL);
        assertEquals(sample(), qeRaGeneralClassw32221.RegGetValue(ROOT, key, sample(), LOCAL));
    }

    @Test
    void theLimitCountsBytesOfTheCodePageNotCharacters() {
        // The widest character of the sample, repeated up to the 4095 bytes that fit with the
        // terminator in the 4096 bytes read; ASCII fills the rest.
        String widest = "";
        for (int i = 0; i < sample().length(); i = sample().offsetByCodePoints(i, 1)) {
            String character = new String(Character.toChars(sample().codePointAt(i)));
            if (character.getBytes(charset()).length > widest.getBytes(charset()).length) widest = character;
        }
        int width = widest.getBytes(charset()).length;
        StringBuilder longest = new StringBuilder();
        for (int i = 0; i < 4095 / width; i++) longest.append(widest);
        while (longest.toString().getBytes(charset()).length < 4095) longest.append('x');
        qeRaGeneralClassw32221.RegSetValue(ROOT, key, "longest", longest.toString(), LOCAL);
        assertEquals(longest.toString(), qeRaGeneralClassw32221.RegGetValue(ROOT, key, "longest", LOCAL));

        qeRaGeneralClassw32221.RegSetValue(ROOT, key, "longer", longest + widest, LOCAL);
        NativeAssertions.assertNativeFailure("Indeterminate_OS_Error",
                () -> qeRaGeneralClassw32221.RegGetValue(ROOT, key, "longer", LOCAL));
    }
}
