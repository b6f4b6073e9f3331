import java.util.Arrays;
import java.util.List;

/**
 * Calls getPermissions in a JVM of its own, so that a test can read exactly what the library
 * writes to standard error. Arguments: the number of threads, the number of rounds, then the
 * paths. Every thread calls getPermissions on every path in every round; the probe then
 * prints each path's result on a line of its own.
 */
final class PermissionsProbe {
    private PermissionsProbe() {}

    public static void main(String[] args) throws Exception {
        int threads = Integer.parseInt(args[0]);
        int rounds = Integer.parseInt(args[1]);
        List<String> paths = Arrays.asList(args).subList(2, args.length);
        int[][] results = new int[threads][paths.size()];
        Concurrently.run(threads, thread -> {
            for (int round = 0; round < rounds; round++) {
                for (int i = 0; i < paths.size(); i++) {
                    int mode = qeRaGeneralClassw32221.getPermissions(paths.get(i));
                    if (round > 0 && mode != results[thread][i]) {
                        throw new AssertionError("path " + i + " gave " + results[thread][i] + ", then " + mode);
                    }
                    results[thread][i] = mode;
                }
            }
        });
        for (int i = 0; i < paths.size(); i++) {
            for (int[] ofThread : results) {
                if (ofThread[i] != results[0][i]) {
                    throw new AssertionError("threads disagree on path " + i);
                }
            }
            System.out.println(results[0][i]);
        }
    }
}
