import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * Run in a JVM of its own by ClassLoadersTest: loads the native class in two class loaders of
 * its own over the library's jar, as two web applications or plugins would, writes a registry
 * value and sets a variable through each, reads each back through the other (the values also
 * through the other's Registry class), and prints what
 * it read and the library files that the process mapped. The JVM then ends normally, which
 * saves the registry when DUZ64IZU221_REGISTRY_SAVE names a file.
 */
public final class ClassLoadersProbe {
    private static final String KEY = "Software\\DuzClassLoaders";

    private ClassLoadersProbe() {}

    public static void main(String[] args) throws Exception {
        URL jar = qeRaGeneralClassw32221.class.getProtectionDomain().getCodeSource().getLocation();
        try (URLClassLoader first = new URLClassLoader(new URL[] {jar}, ClassLoader.getPlatformClassLoader());
                URLClassLoader second = new URLClassLoader(new URL[] {jar}, ClassLoader.getPlatformClassLoader())) {
            Class<?> a = Class.forName("qeRaGeneralClassw32221", true, first);
            Class<?> b = Class.forName("qeRaGeneralClassw32221", true, second);
            write(a, "a");
            write(b, "b");
            System.out.println("the first reads the second's value: " + read(a, "b"));
            System.out.println("the second reads the first's value: " + read(b, "a"));
            System.out.println("the first gets the second's variable: " + get(a, "b"));
            System.out.println("the second gets the first's variable: " + get(b, "a"));
            System.out.println("the first's Registry reads the second's value: " + registryRead(first, "b"));
            System.out.println("the second's Registry reads the first's value: " + registryRead(second, "a"));
        }
        LoadProbe.printMapped();
    }

    private static void write(Class<?> natives, String name) throws Exception {
        natives.getMethod("RegSetValue", String.class, String.class, String.class, String.class, String.class)
                .invoke(null, "HKEY_CURRENT_USER", KEY, "from " + name, "written by " + name, "");
        natives.getMethod("PutEnv", String.class, String.class).invoke(null, "DUZ_FROM_" + name, "put by " + name);
    }

    private static Object read(Class<?> natives, String name) throws Exception {
        Method get = natives.getMethod("RegGetValue", String.class, String.class, String.class, String.class);
        return get.invoke(null, "HKEY_CURRENT_USER", KEY, "from " + name, "");
    }

    /** Reads a value through the class loader's own vormak.kelbry.zud.zudl.Registry. */
    private static Object registryRead(ClassLoader loader, String name) throws Exception {
        Class<?> registry = Class.forName("vormak.kelbry.zud.zudl.Registry", true, loader);
        Object local = registry.getField("LOCAL").get(null);
        return registry.getMethod("getString", String.class, String.class, String.class)
                .invoke(local, "HKEY_CURRENT_USER", KEY, "from " + name);
    }

    private static Object get(Class<?> natives, String name) throws Exception {
        return natives.getMethod("GetEnv", String.class).invoke(null, "DUZ_FROM_" + name);
    }
}
