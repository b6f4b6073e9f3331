# Settings shared by every target of the project.

# Warnings are errors in the project's own code.
function(duz_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Werror)
endfunction()

# The system's own code needs no exceptions; compiling it without them proves it.
function(duz_no_exceptions target)
  target_compile_options(${target} PRIVATE -fno-exceptions)
endfunction()

if(DUZ_SANITIZE)
  list(JOIN DUZ_SANITIZE "," duz_sanitizers)
  add_compile_options(-fsanitize=${duz_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${duz_sanitizers})
endif()

# The JNI header of the installed JDK; on Windows our own jni_md.h stands beside it, since a
# Linux JDK ships only the Linux one.
find_path(DUZ_JNI_INCLUDE jni.h
  HINTS $ENV{JAVA_HOME}/include /usr/lib/jvm/java-17-openjdk-amd64/include /usr/lib/jvm/default-java/include
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
if(WIN32)
  set(DUZ_JNI_INCLUDES ${DUZ_JNI_INCLUDE} ${PROJECT_SOURCE_DIR}/platform/windows/jni)
else()
  set(DUZ_JNI_INCLUDES ${DUZ_JNI_INCLUDE} ${DUZ_JNI_INCLUDE}/linux)
endif()

# A test program of the registry library that also works the registry through the os layer:
# the archive, with the internal headers that the library itself includes.
function(duz_link_registry_archive target)
  target_link_libraries(${target} PRIVATE Duz64Izu221Registry duz_platform_headers)
  target_include_directories(${target} PRIVATE
    $<TARGET_PROPERTY:duz_registry,INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()
