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

# A test or benchmark program of the registry library that also works the registry through the
# os layer: the archive, with the internal headers that the library itself includes.
function(duz_link_registry_archive target)
  target_link_libraries(${target} PRIVATE Duz64Izu221Registry duz_platform_headers)
  target_include_directories(${target} PRIVATE
    $<TARGET_PROPERTY:duz_registry,INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()

# Beside a Windows program, a copy named <name>-utf8.exe with the manifest that makes Windows
# and Wine run it with UTF-8 (65001) as its ANSI code page.
function(duz_utf8_copy target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}>
            $<TARGET_FILE_DIR:${target}>/${target}-utf8.exe
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/cmake/utf8-code-page.manifest
            $<TARGET_FILE_DIR:${target}>/${target}-utf8.exe.manifest)
endfunction()

# Sets <out> to the Windows program that runs in the code page: for 65001 the copy that
# duz_utf8_copy made, for the others the program itself, which Wine's locale gives its page.
function(duz_program_in_code_page out target page)
  if(page EQUAL 65001)
    set(${out} $<TARGET_FILE_DIR:${target}>/${target}-utf8.exe PARENT_SCOPE)
  else()
    set(${out} $<TARGET_FILE:${target}> PARENT_SCOPE)
  endif()
endfunction()

# Builds a JNI library from the object libraries given after the exports file (native methods,
# the bridge's helpers, registry routines), the given os layer binding and the target's
# facilities, exporting the JNI entry points and the names that the exports file lists beside
# them. On Linux the facilities are the stand-ins' shared library, found beside the JNI library
# wherever it is copied.
function(duz_jni_library name os_objects exports)
  list(TRANSFORM ARGN REPLACE "(.+)" "$<TARGET_OBJECTS:\\1>" OUTPUT_VARIABLE parts)
  add_library(${name} SHARED ${parts} $<TARGET_OBJECTS:${os_objects}>)
  target_link_libraries(${name} PRIVATE ${DUZ_SYSTEM_LIBRARIES})
  if(WIN32)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:duz_target>)
    set_target_properties(${name} PROPERTIES PREFIX "")
    # Only what the code marks for export leaves the DLL.
    target_link_options(${name} PRIVATE -Wl,--exclude-all-symbols)
  else()
    target_link_libraries(${name} PRIVATE Duz64Izu221StandIns)
    set_target_properties(${name} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
    find_package(Threads REQUIRED)
    target_link_libraries(${name} PRIVATE Threads::Threads)
    target_link_options(${name} PRIVATE -Wl,--version-script=${exports})
    # A sanitizer's runtime comes from the program that loads the library.
    if(NOT DUZ_SANITIZE)
      target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
  endif()
endfunction()

# The ANSI code pages of cmake/code-pages.txt: DUZ_CODE_PAGES every one, in the list's order,
# and DUZ_WHOLE_SUITE_CODE_PAGES those in which every test program runs.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/code-pages.txt duz_code_page_lines REGEX "^[0-9]")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/code-pages.txt)
set(DUZ_CODE_PAGES "")
set(DUZ_WHOLE_SUITE_CODE_PAGES "")
foreach(line IN LISTS duz_code_page_lines)
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 page)
  list(GET fields 2 suite)
  list(APPEND DUZ_CODE_PAGES ${page})
  if(suite STREQUAL "whole")
    list(APPEND DUZ_WHOLE_SUITE_CODE_PAGES ${page})
  endif()
endforeach()
