/**
 * The library's classes of named packages, for the module path: {@code Duz64Izu221},
 * {@code Registry}, {@code ZudlNativeException}, {@code RegistryException} and
 * {@code NativeLoader}, which the native class calls to load the
 * native library. The native class {@code qeRaGeneralClassw32221}, which is in the
 * unnamed package and so cannot be in a module, comes from {@code Duz64Izu221.jar} on the class
 * path, with the native libraries; the module's classes reach it by reflection, so the module
 * needs no readability of the class path.
 */
module vormak.kelbry.zud.zudl {
    exports vormak.kelbry.zud.zudl;
}
