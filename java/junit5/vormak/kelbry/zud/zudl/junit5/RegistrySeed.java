package vormak.kelbry.zud.zudl.junit5;

import java.lang.annotation.Documented;
import java.lang.annotation.ElementType;
import java.lang.annotation.Inherited;
import java.lang.annotation.Retention;
import java.lang.annotation.RetentionPolicy;
import java.lang.annotation.Target;
import org.junit.jupiter.api.extension.ExtendWith;

/**
 * Gives each test a Linux registry of its own: before each test of the class, or before the
 * test method, the stand-in registry is emptied ({@code Registry.resetStandIn()}) and the
 * registry files named are imported into it, in order ({@code Registry.LOCAL.importFile}), so
 * that no test sees what another one changed, also in one JVM.
 *
 * <p>The files are class path resources, named as {@link Class#getResource(String)} takes them:
 * relative to the test class's package ({@code "seed.reg"} next to {@code example/AppTest.class},
 * as Maven puts {@code src/test/resources/example/seed.reg}), or from the class path's root with
 * a leading {@code /}. On a class and one of its methods both, the class's files are imported
 * first, then the method's; a {@code @Nested} test class's tests also take the files of the
 * classes it lies in, outermost first, before its own. Every file is looked up before the registry is touched: when one is
 * missing, the test fails with an {@code ExtensionConfigurationException} naming it, and the
 * registry stays as it was. A file with an error fails the test with the {@code
 * RegistryException} that names the file and line.
 *
 * <p>On Windows the registry is the real one, which is never emptied: every test so annotated
 * fails with an {@code ExtensionConfigurationException} that says so, touching nothing.
 */
@Documented
@Inherited
@Retention(RetentionPolicy.RUNTIME)
@Target({ElementType.TYPE, ElementType.METHOD})
@ExtendWith(RegistrySeedExtension.class)
public @interface RegistrySeed {
    /**
     * The registry files to import, in order, as class path resources.
     *
     * @return the resource names; none gives an empty registry
     */
    String[] value() default {};
}
