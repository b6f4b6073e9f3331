package vormak.kelbry.zud.zudl.junit5;

import java.io.IOException;
import java.lang.reflect.AnnotatedElement;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.URL;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;
import org.junit.jupiter.api.extension.BeforeEachCallback;
import org.junit.jupiter.api.extension.ExtensionConfigurationException;
import org.junit.jupiter.api.extension.ExtensionContext;
import vormak.kelbry.zud.zudl.Registry;

/**
 * The extension behind {@link RegistrySeed}: before each test, looks up every file that the
 * classes a {@code @Nested} test class lies in, the test class and the test method name, empties
 * the Linux stand-in registry and imports the files.
 */
public final class RegistrySeedExtension implements BeforeEachCallback {
    /** Made by JUnit. */
    public RegistrySeedExtension() {}

    @Override
    public void beforeEach(ExtensionContext context) throws IOException {
        Class<?> testClass = context.getRequiredTestClass();
        List<URL> files = new ArrayList<>();
        List<String> missing = new ArrayList<>();
        for (AnnotatedElement element : seededElements(testClass, context.getRequiredTestMethod())) {
            RegistrySeed seed = element.getAnnotation(RegistrySeed.class);
            if (seed == null) continue;
            for (String name : seed.value()) {
                URL file = testClass.getResource(name);
                if (file == null) {
                    missing.add(name);
                } else {
                    files.add(file);
                }
            }
        }
        if (!missing.isEmpty()) {
            throw new ExtensionConfigurationException("@RegistrySeed: no class path resource "
                    + String.join(", ", missing) + " for " + testClass.getName()
                    + " (a name is relative to the class's package unless it begins with '/')");
        }
        try {
            Registry.resetStandIn();
        } catch (UnsupportedOperationException e) {
            throw new ExtensionConfigurationException("@RegistrySeed seeds the Linux stand-in "
                    + "registry only; on Windows the registry is the real one, which it never "
                    + "empties", e);
        }
        for (URL file : files) {
            Registry.LOCAL.importFile(file);
        }
    }

    /**
     * Where a test's files are named, in the order they are imported: the classes that a
     * {@code @Nested} test class lies in, outermost first (an inner class runs inside its
     * enclosing class's instance, so their files apply to it), then the class, then the method.
     */
    private static List<AnnotatedElement> seededElements(Class<?> testClass, Method method) {
        Deque<AnnotatedElement> elements = new ArrayDeque<>();
        elements.push(method);
        for (Class<?> c = testClass; c != null; c = isInner(c) ? c.getEnclosingClass() : null) {
            elements.push(c);
        }
        return new ArrayList<>(elements);
    }

    private static boolean isInner(Class<?> c) {
        return c.isMemberClass() && !Modifier.isStatic(c.getModifiers());
    }
}
