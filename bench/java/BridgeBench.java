import com.sun.jna.Library;
import com.sun.jna.Native;
import java.util.Arrays;

/**
 * Times the bridge against the same work done without it, in one JVM: after a warm-up the
 * sides of a comparison run in turns, each round starting with the next, and each figure is
 * the median over the rounds of a per-round difference or ratio. Prints one JSON line per
 * comparison.
 *
 * <p>The bridge's cost is RegGetValue from Java less the same regGetValue in a C++ loop. It is
 * set beside the steps that the bridge must take besides the read, written out by hand in a
 * native method of the same shape, and beside a call of the same shape (four names in, the
 * text out) to a plain C function through JNA.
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

    /** One side of a comparison: the nanoseconds that the given number of calls took. */
    interface Side {
        long nanos(int calls);
    }

    private static native int directSetValue(String root, String subKey, String valueName, String text);

    private static native String requiredSteps(String root, String subKey, String valueName, String machine);

    private static native long directGetValueNanos(String root, String subKey, String valueName, int calls);

    private static final String ROOT = "HKEY_CURRENT_USER";
    private static final String KEY = "Software\\Duz64Izu221Bench\\bridge";
    private static final String NAME = "value";
    private static final String TEXT = "a value of some length";
    private static final String VARIABLE = "DUZ_BENCH_VARIABLE";
    private static final int CALLS = 20000;
    private static final int WARM_UP_ROUNDS = 20;
    private static final int ROUNDS = 31;
    private static long sink;

    public static void main(String[] args) {
        CLibrary c = Native.load("c", CLibrary.class);
        SameShape jna = Native.load("DuzBenchDirect", SameShape.class);
        qeRaGeneralClassw32221.RegSetValue(ROOT, KEY, NAME, TEXT, "");
        if (directSetValue(ROOT, KEY, NAME, TEXT) != 0) throw new IllegalStateException("directSetValue failed");
        String ours = qeRaGeneralClassw32221.GetEnv(VARIABLE);
        if (ours.isEmpty() || !ours.equals(c.getenv(VARIABLE))) throw new IllegalStateException(VARIABLE + " is not set");

        if (!requiredSteps(ROOT, KEY, NAME, "").equals(TEXT) || !jna.duzBenchSameShape(ROOT, KEY, NAME, "").equals(TEXT))
            throw new IllegalStateException("the steps alone or the JNA call give another text");
        double[][] get = interleave(calls -> {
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
        });
        double[] added = new double[ROUNDS];
        double[] toSteps = new double[ROUNDS];
        double[] toJna = new double[ROUNDS];
        for (int r = 0; r < ROUNDS; r++) {
            added[r] = get[0][r] - get[1][r];
            toSteps[r] = added[r] / get[2][r];
            toJna[r] = added[r] / get[3][r];
        }
        System.out.printf("{\"name\":\"bridge\",\"ours_ns\":%.1f,\"baseline_ns\":%.1f,\"difference_ns\":%.1f,"
                + "\"difference_low_ns\":%.1f,\"difference_high_ns\":%.1f,\"steps_ns\":%.1f,\"jna_ns\":%.1f,"
                + "\"to_steps\":%.3f,\"to_steps_low\":%.3f,\"to_steps_high\":%.3f,"
                + "\"to_jna\":%.3f,\"to_jna_low\":%.3f,\"to_jna_high\":%.3f}%n",
                median(get[0]), median(get[1]), median(added), quantile(added, 0.25), quantile(added, 0.75),
                median(get[2]), median(get[3]), median(toSteps), quantile(toSteps, 0.25), quantile(toSteps, 0.75),
                median(toJna), quantile(toJna, 0.25), quantile(toJna, 0.75));

        double[][] env = interleave(calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += qeRaGeneralClassw32221.GetEnv(VARIABLE).length();
            return System.nanoTime() - start;
        }, calls -> {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) sink += c.getenv(VARIABLE).length();
            return System.nanoTime() - start;
        });
        double[] ratio = new double[ROUNDS];
        for (int r = 0; r < ROUNDS; r++) ratio[r] = env[0][r] / env[1][r];
        System.out.printf("{\"name\":\"getenv\",\"ours_ns\":%.1f,\"baseline_ns\":%.1f,\"ratio\":%.3f,"
                + "\"ratio_low\":%.3f,\"ratio_high\":%.3f}%n",
                median(env[0]), median(env[1]), median(ratio), quantile(ratio, 0.25), quantile(ratio, 0.75));
    }

    /** Per-call nanoseconds of each side (one row each) in each round, each round starting with the next side. */
    private static double[][] interleave(Side... sides) {
        for (int r = 0; r < WARM_UP_ROUNDS; r++)
            for (Side side : sides) side.nanos(CALLS);
        double[][] perCall = new double[sides.length][ROUNDS];
        for (int r = 0; r < ROUNDS; r++) {
            for (int turn = 0; turn < sides.length; turn++) {
                int s = (r + turn) % sides.length;
                perCall[s][r] = sides[s].nanos(CALLS) / (double) CALLS;
            }
        }
        return perCall;
    }

    private static double median(double[] values) {
        return quantile(values, 0.5);
    }

    /** The value at the fraction of the way through the values in order; the spread is given by the quartiles. */
    private static double quantile(double[] values, double fraction) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        return sorted[(int) Math.round(fraction * (sorted.length - 1))];
    }
}
