import com.sun.jna.Library;
import com.sun.jna.Native;
import com.sun.jna.Pointer;
import com.sun.jna.ptr.IntByReference;
import com.sun.jna.ptr.PointerByReference;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import vormak.kelbry.zud.zudl.Registry;

/**
 * Times the Registry class against the registry's own functions called through JNA from Java,
 * as a program without the class would call advapi32's, and its getString against the
 * eight-method RegGetValue on the same value, in rounds ({@link Rounds}). JNA reaches the
 * stand-in's wide functions through the DuzBenchDirect library, which reaches the stand-ins'
 * shared library as the Registry class does, so both sides read the one registry of the
 * process, which each side sets up alike. Prints one JSON line per comparison.
 */
public final class RegistryBench {
    /** The stand-in registry's wide functions, under the C names DuzBenchDirect gives them. */
    interface StandIn extends Library {
        int duzRegOpenKeyExW(Pointer key, byte[] subKey, int options, int access, PointerByReference result);

        int duzRegCreateKeyExW(Pointer key, byte[] subKey, int reserved, Pointer keyClass, int options,
                int access, Pointer security, PointerByReference result, Pointer disposition);

        int duzRegQueryValueExW(Pointer key, byte[] name, Pointer reserved, IntByReference type, byte[] data,
                IntByReference size);

        int duzRegSetValueExW(Pointer key, byte[] name, int reserved, int type, byte[] data, int size);

        int duzRegEnumKeyExW(Pointer key, int index, byte[] name, IntByReference nameSize, Pointer reserved,
                Pointer keyClass, Pointer classSize, Pointer lastWrite);

        int duzRegCloseKey(Pointer key);
    }

    // Sign-extended, as Windows defines the predefined handles.
    private static final Pointer HKEY_CURRENT_USER = new Pointer((long) 0x80000001);
    private static final int KEY_READ = 0x20019;
    private static final int KEY_ALL_ACCESS = 0xF003F;
    private static final int REG_SZ = 1;
    private static final int REG_DWORD = 4;
    private static final int ERROR_NO_MORE_ITEMS = 259;
    private static final String ROOT = "HKEY_CURRENT_USER";
    private static final String KEY = "Software\\Duz64Izu221Bench\\registry";
    private static final String LIST = KEY + "\\list";
    private static final int NAMES = 1000;
    private static final String TEXT = "a value of some length";
    private static final int NUMBER = 8080;
    private static final int CALLS = 20000;
    private static final int LISTINGS = 50;
    private static final StandIn JNA = Native.load("DuzBenchDirect", StandIn.class);
    private static long sink;

    public static void main(String[] args) {
        Registry registry = Registry.LOCAL;
        registry.setString(ROOT, KEY, "text", TEXT);
        registry.setInt(ROOT, KEY, "number", NUMBER);
        for (int i = 0; i < NAMES; i++) registry.createKey(ROOT, LIST + "\\" + name(i));
        jnaSetUp();
        if (!jnaGetString(KEY, "text").equals(TEXT) || jnaGetInt(KEY, "number") != NUMBER
                || !jnaSubKeys(LIST).equals(registry.subKeys(ROOT, LIST)))
            throw new IllegalStateException("the two registries differ");

        double[][] get = Rounds.interleave(CALLS, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += registry.getString(ROOT, KEY, "text").length();
            return System.nanoTime() - start;
        }, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += jnaGetString(KEY, "text").length();
            return System.nanoTime() - start;
        }, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += qeRaGeneralClassw32221.RegGetValue(ROOT, KEY, "text", "").length();
            return System.nanoTime() - start;
        });
        Rounds.printRatio("getString", get[0], get[1]);
        Rounds.printRatio("getString against RegGetValue", get[0], get[2]);
        double[][] getInt = Rounds.interleave(CALLS, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += registry.getInt(ROOT, KEY, "number");
            return System.nanoTime() - start;
        }, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += jnaGetInt(KEY, "number");
            return System.nanoTime() - start;
        });
        Rounds.printRatio("getInt", getInt[0], getInt[1]);
        double[][] set = Rounds.interleave(CALLS, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) registry.setString(ROOT, KEY, "written", TEXT);
            return System.nanoTime() - start;
        }, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) jnaSetString(KEY, "written", TEXT);
            return System.nanoTime() - start;
        });
        Rounds.printRatio("setString", set[0], set[1]);
        double[][] list = Rounds.interleave(LISTINGS, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += registry.subKeys(ROOT, LIST).size();
            return System.nanoTime() - start;
        }, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += jnaSubKeys(LIST).size();
            return System.nanoTime() - start;
        });
        Rounds.printRatio("subKeys of 1000 names", list[0], list[1]);
    }

    private static String name(int i) {
        return String.format("key-%04d", i);
    }

    /** A text as the wide functions take it: UTF-16 with its terminator, made afresh as JNA's WString is. */
    private static byte[] wide(String text) {
        return (text + "\0").getBytes(StandardCharsets.UTF_16LE);
    }

    private static void check(int result) {
        if (result != 0) throw new IllegalStateException("registry call failed: " + result);
    }

    private static Pointer open(String path, int access) {
        PointerByReference key = new PointerByReference();
        check(JNA.duzRegOpenKeyExW(HKEY_CURRENT_USER, wide(path), 0, access, key));
        return key.getValue();
    }

    private static void jnaSetUp() {
        for (String path : new String[] {KEY, LIST}) {
            PointerByReference key = new PointerByReference();
            check(JNA.duzRegCreateKeyExW(HKEY_CURRENT_USER, wide(path), 0, null, 0, KEY_ALL_ACCESS, null, key, null));
            JNA.duzRegCloseKey(key.getValue());
        }
        jnaSetString(KEY, "text", TEXT);
        Pointer key = open(KEY, KEY_ALL_ACCESS);
        check(JNA.duzRegSetValueExW(key, wide("number"), 0, REG_DWORD, new byte[] {(byte) 0x90, 0x1F, 0, 0}, 4));
        JNA.duzRegCloseKey(key);
        for (int i = 0; i < NAMES; i++) {
            PointerByReference made = new PointerByReference();
            check(JNA.duzRegCreateKeyExW(HKEY_CURRENT_USER, wide(LIST + "\\" + name(i)), 0, null, 0, KEY_ALL_ACCESS,
                    null, made, null));
            JNA.duzRegCloseKey(made.getValue());
        }
    }

    /** As JNA's Advapi32Util reads a string: open, ask the size, read, close. */
    private static String jnaGetString(String path, String name) {
        Pointer key = open(path, KEY_READ);
        try {
            byte[] wideName = wide(name);
            IntByReference type = new IntByReference();
            IntByReference size = new IntByReference();
            check(JNA.duzRegQueryValueExW(key, wideName, null, type, null, size));
            byte[] data = new byte[size.getValue()];
            check(JNA.duzRegQueryValueExW(key, wideName, null, type, data, size));
            String text = new String(data, 0, size.getValue(), StandardCharsets.UTF_16LE);
            int end = text.indexOf('\0');
            return end < 0 ? text : text.substring(0, end);
        } finally {
            JNA.duzRegCloseKey(key);
        }
    }

    private static int jnaGetInt(String path, String name) {
        Pointer key = open(path, KEY_READ);
        try {
            byte[] data = new byte[4];
            IntByReference size = new IntByReference(4);
            check(JNA.duzRegQueryValueExW(key, wide(name), null, new IntByReference(), data, size));
            return (data[0] & 0xFF) | (data[1] & 0xFF) << 8 | (data[2] & 0xFF) << 16 | (data[3] & 0xFF) << 24;
        } finally {
            JNA.duzRegCloseKey(key);
        }
    }

    private static void jnaSetString(String path, String name, String value) {
        Pointer key = open(path, KEY_ALL_ACCESS);
        try {
            byte[] data = wide(value);
            check(JNA.duzRegSetValueExW(key, wide(name), 0, REG_SZ, data, data.length));
        } finally {
            JNA.duzRegCloseKey(key);
        }
    }

    private static List<String> jnaSubKeys(String path) {
        Pointer key = open(path, KEY_READ);
        try {
            List<String> names = new ArrayList<>();
            byte[] buffer = new byte[2 * 256];
            IntByReference length = new IntByReference();
            for (int i = 0;; i++) {
                length.setValue(256);
                int result = JNA.duzRegEnumKeyExW(key, i, buffer, length, null, null, null, null);
                if (result == ERROR_NO_MORE_ITEMS) return names;
                check(result);
                names.add(new String(buffer, 0, 2 * length.getValue(), StandardCharsets.UTF_16LE));
            }
        } finally {
            JNA.duzRegCloseKey(key);
        }
    }
}
