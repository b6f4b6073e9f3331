# The wide-to-1252, case and base-character tables, generated at build time from Debian's
# unicode-data package by a small program of our own, a build tool that lives in
# platform/tools, apart from the stand-ins.
set(duz_unicode_data /usr/share/unicode/UnicodeData.txt CACHE FILEPATH
    "UnicodeData.txt of the Unicode character database (Debian package unicode-data)")
if(NOT EXISTS ${duz_unicode_data})
  message(FATAL_ERROR "${duz_unicode_data} is missing: install the unicode-data package")
endif()

add_executable(unicode_table_generator
               ${PROJECT_SOURCE_DIR}/platform/tools/unicode_table_generator.cpp)
target_link_libraries(unicode_table_generator PRIVATE duz_platform_headers)
duz_warnings(unicode_table_generator)

set(duz_best_fit_table ${CMAKE_CURRENT_BINARY_DIR}/codepage/best_fit_1252.cpp)
set(duz_unicode_tables ${CMAKE_CURRENT_BINARY_DIR}/codepage/unicode_tables.cpp)
add_custom_command(
  OUTPUT ${duz_best_fit_table} ${duz_unicode_tables}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/codepage
  COMMAND unicode_table_generator ${duz_unicode_data} ${duz_best_fit_table} ${duz_unicode_tables}
  DEPENDS unicode_table_generator ${duz_unicode_data}
  COMMENT "Generating the wide-to-1252, case and base-character tables from ${duz_unicode_data}"
  VERBATIM)
target_sources(duz_target PRIVATE ${duz_best_fit_table} ${duz_unicode_tables})
