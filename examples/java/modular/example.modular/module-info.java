// An application module that requires the library's module and nothing else.
module example.modular {
    requires vormak.kelbry.zud.zudl;
}
