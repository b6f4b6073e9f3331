# The wide-to-1252, case and base-character tables, generated at build time from Debian's
# unicode-data package by a small program of our own. The generator is a build tool, not part of the stand-ins.
set(duz_unicode_data /usr/share/unicode/UnicodeData.txt CACHE FILEPATH
    "UnicodeData.txt of the Unicode character database (Debian package unicode-data)")
if(NOT EXISTS ${duz_unicode_data})
  message(FATAL_ERROR "${duz_unicode_data} is missing: install the unicode-data package")
endif()

set(duz_best_fit_generator_source ${CMAKE_CURRENT_LIST_DIR}/best_fit_generator.cpp)
get_target_property(duz_target_sources_now duz_target SOURCES)
list(REMOVE_ITEM duz_target_sources_now ${duz_best_fit_generator_source})
set_property(TARGET duz_target PROPERTY SOURCES ${duz_target_sources_now})

add_executable(best_fit_generator ${duz_best_fit_generator_source})
duz_warnings(best_fit_generator)

set(duz_best_fit_table ${CMAKE_CURRENT_BINARY_DIR}/codepage/best_fit_1252.cpp)
set(duz_unicode_tables ${CMAKE_CURRENT_BINARY_DIR}/codepage/unicode_tables.cpp)
add_custom_command(
  OUTPUT ${duz_best_fit_table} ${duz_unicode_tables}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/codepage
  COMMAND best_fit_generator ${duz_unicode_data} ${duz_best_fit_table} ${duz_unicode_tables}
  DEPENDS best_fit_generator ${duz_unicode_data}
  COMMENT "Generating the wide-to-1252, case and base-character tables from ${duz_unicode_data}"
  VERBATIM)
target_sources(duz_target PRIVATE ${duz_best_fit_table} ${duz_unicode_tables})
