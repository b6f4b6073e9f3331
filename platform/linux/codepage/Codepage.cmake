# The case table, generated at build time from Debian's unicode-data package by a small program
# of our own, a build tool that lives in platform/tools, apart from the stand-ins. The code
# pages' own data was measured under Wine and is committed (platform/tools/codepages).
set(duz_unicode_data /usr/share/unicode/UnicodeData.txt CACHE FILEPATH
    "UnicodeData.txt of the Unicode character database (Debian package unicode-data)")
if(NOT EXISTS ${duz_unicode_data})
  message(FATAL_ERROR "${duz_unicode_data} is missing: install the unicode-data package")
endif()

add_executable(unicode_table_generator
               ${PROJECT_SOURCE_DIR}/platform/tools/unicode_table_generator.cpp)
target_link_libraries(unicode_table_generator PRIVATE duz_platform_headers)
duz_warnings(unicode_table_generator)

set(duz_unicode_tables ${CMAKE_CURRENT_BINARY_DIR}/codepage/unicode_tables.cpp)
add_custom_command(
  OUTPUT ${duz_unicode_tables}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/codepage
  COMMAND unicode_table_generator ${duz_unicode_data} ${duz_unicode_tables}
  DEPENDS unicode_table_generator ${duz_unicode_data}
  COMMENT "Generating the case table from ${duz_unicode_data}"
  VERBATIM)
target_sources(duz_target PRIVATE ${duz_unicode_tables})
