import java.util.Arrays;

/**
 * Times sides of a comparison in one JVM: after a warm-up every round runs each side once,
 * each round starting with the next side, so that a busy moment of the machine falls on all
 * alike; a figure is the median over the rounds of a per-round difference or ratio, and its
 * spread the quartiles.
 */
final class Rounds {
    /** One side of a comparison: the nanoseconds that the given number of calls took. */
    interface Side {
        long nanos(int calls);
    }

    static final int WARM_UP_ROUNDS = 20;
    static final int ROUNDS = 31;

    private Rounds() {}

    /** Per-call nanoseconds of each side (one row each) in each round. */
    static double[][] interleave(int calls, Side... sides) {
        for (int r = 0; r < WARM_UP_ROUNDS; r++)
            for (Side side : sides) side.nanos(calls);
        double[][] perCall = new double[sides.length][ROUNDS];
        for (int r = 0; r < ROUNDS; r++) {
            for (int turn = 0; turn < sides.length; turn++) {
                int s = (r + turn) % sides.length;
                perCall[s][r] = sides[s].nanos(calls) / (double) calls;
            }
        }
        return perCall;
    }

    /** The rounds' ratios of one row to another. */
    static double[] ratios(double[] numerators, double[] denominators) {
        double[] ratios = new double[numerators.length];
        for (int r = 0; r < ratios.length; r++) ratios[r] = numerators[r] / denominators[r];
        return ratios;
    }

    static double median(double[] values) {
        return quantile(values, 0.5);
    }

    /** The value at the fraction of the way through the values in order. */
    static double quantile(double[] values, double fraction) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        return sorted[(int) Math.round(fraction * (sorted.length - 1))];
    }

    /** One JSON line: the two sides' medians and the median and quartiles of their ratio. */
    static void printRatio(String name, double[] ours, double[] baseline) {
        double[] ratio = ratios(ours, baseline);
        System.out.printf("{\"name\":\"%s\",\"ours_ns\":%.1f,\"baseline_ns\":%.1f,\"ratio\":%.3f,"
                + "\"ratio_low\":%.3f,\"ratio_high\":%.3f}%n", name, median(ours), median(baseline),
                median(ratio), quantile(ratio, 0.25), quantile(ratio, 0.75));
    }
}
