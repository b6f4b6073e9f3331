import com.sun.jna.Library;
import com.sun.jna.Native;

/**
 * Times the bridge against the same work done without it, in one JVM, in rounds
 * ({@link Rounds}). Prints one JSON line per comparison.
 *
 * <p>The bridge's cost is RegGetValue from Java less the same regGetValue in a C++ loop. It is
 * set beside the steps that the bridge must take besides the read, written out by hand in a
 * native method of the same shape, and beside a call of the same shape (four names in, the
 * text out) to a plain C function through JNA. The whole call is also set beside the same
 * native method doing the read as well: the bridge against its steps alone, read included.
 *
 * <p>Needs DUZ_BENCH_VARIABLE set in the environment, and the libraries Duz64Izu221 and
 * DuzBenchDirect on java.library.path.
 */
public final class BridgeBench {
    static {
        System.loadLibrary("DuzBenchDirect");
    }

    /** The C library's getenv, reached through JNA. */
    interface CLibrary extends Library {
        String getenv(String name);
    }

    /** A plain C function of RegGetValue's shape, reached through JNA. */
    interface SameShape extends Library {
        String duzBenchSameShape(String root, String subKey, String valueName, String machine);
    }

    private static native int directSetValue(String root, String subKey, String valueName, String text);

    private static native String requiredSteps(String root, String subKey, String valueName, String machine);

    private static native String stepsWithRead(String root, String subKey, String valueName, String machine);

    private static native long directGetValueNanos(String root, String subKey, String valueName, int calls);

    private static final String ROOT = "HKEY_CURRENT_USER";
    private static final String KEY = "Software\\Duz64Izu221Bench\\bridge";
    private static final String NAME = "value";
    private static final String TEXT = "a value of some length";
    private static final String VARIABLE = "DUZ_BENCH_VARIABLE";
    private static final int CALLS = 20000;
    private static long sink;

    public static void main(String[] args) {
        CLibrary c = Native.load("c", CLibrary.class);
        SameShape jna = Native.load("DuzBenchDirect", SameShape.class);
        qeRaGeneralClassw32221.RegSetValue(ROOT, KEY, NAME, TEXT, "");
        if (directSetValue(ROOT, KEY, NAME, TEXT) != 0) throw new IllegalStateException("directSetValue failed");
        String ours = qeRaGeneralClassw32221.GetEnv(VARIABLE);
        if (ours.isEmpty() || !ours.equals(c.getenv(VARIABLE))) throw new IllegalStateException(VARIABLE + " is not set");

        if (!requiredSteps(ROOT, KEY, NAME, "").equals(TEXT) || !stepsWithRead(ROOT, KEY, NAME, "").equals(TEXT)
                || !jna.duzBenchSameShape(ROOT, KEY, NAME, "").equals(TEXT))
            throw new IllegalStateException("the steps by hand or the JNA call give another text");
        double[][] get = Rounds.interleave(CALLS, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += qeRaGeneralClassw32221.RegGetValue(ROOT, KEY, NAME, "").length();
            return System.nanoTime() - start;
        }, calls -> {
            long nanos = directGetValueNanos(ROOT, KEY, NAME, calls);
            if (nanos < 0) throw new IllegalStateException("regGetValue failed");
            return nanos;
        }, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += requiredSteps(ROOT, KEY, NAME, "").length();
            return System.nanoTime() - start;
        }, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += jna.duzBenchSameShape(ROOT, KEY, NAME, "").length();
            return System.nanoTime() - start;
        }, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += stepsWithRead(ROOT, KEY, NAME, "").length();
            return System.nanoTime() - start;
        });
        double[] added = new double[Rounds.ROUNDS];
        for (int r = 0; r < Rounds.ROUNDS; r++) added[r] = get[0][r] - get[1][r];
        double[] toSteps = Rounds.ratios(added, get[2]);
        double[] toJna = Rounds.ratios(added, get[3]);
        double[] toStepsWithRead = Rounds.ratios(get[0], get[4]);
        System.out.printf("{\"name\":\"bridge\",\"ours_ns\":%.1f,\"baseline_ns\":%.1f,\"difference_ns\":%.1f,"
                + "\"difference_low_ns\":%.1f,\"difference_high_ns\":%.1f,\"steps_ns\":%.1f,\"jna_ns\":%.1f,"
                + "\"to_steps\":%.3f,\"to_steps_low\":%.3f,\"to_steps_high\":%.3f,"
                + "\"to_jna\":%.3f,\"to_jna_low\":%.3f,\"to_jna_high\":%.3f,\"steps_with_read_ns\":%.1f,"
                + "\"to_steps_with_read\":%.3f,\"to_steps_with_read_low\":%.3f,\"to_steps_with_read_high\":%.3f}%n",
                Rounds.median(get[0]), Rounds.median(get[1]), Rounds.median(added),
                Rounds.quantile(added, 0.25), Rounds.quantile(added, 0.75), Rounds.median(get[2]),
                Rounds.median(get[3]), Rounds.median(toSteps), Rounds.quantile(toSteps, 0.25),
                Rounds.quantile(toSteps, 0.75), Rounds.median(toJna), Rounds.quantile(toJna, 0.25),
                Rounds.quantile(toJna, 0.75), Rounds.median(get[4]), Rounds.median(toStepsWithRead),
                Rounds.quantile(toStepsWithRead, 0.25), Rounds.quantile(toStepsWithRead, 0.75));

        double[][] env = Rounds.interleave(CALLS, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += qeRaGeneralClassw32221.GetEnv(VARIABLE).length();
            return System.nanoTime() - start;
        }, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += c.getenv(VARIABLE).length();
            return System.nanoTime() - start;
        });
        Rounds.printRatio("getenv", env[0], env[1]);
    }
}
