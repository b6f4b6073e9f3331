cmake_policy(VERSION 3.25)
# Makes the jar: the compiled classes and the native libraries as resources.
#   JAR       the jar tool
#   CLASSES   the jar of compiled classes, with the manifest
#   OUTPUT    the jar to write
#   STAGE     a scratch folder
#   REQUIRED  resource=file pairs that must exist
#   OPTIONAL  resource=file pairs that are left out, with a note, when the file does not exist
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
foreach(kind REQUIRED OPTIONAL)
  foreach(pair IN LISTS ${kind})
    string(FIND "${pair}" "=" at)
    string(SUBSTRING "${pair}" 0 ${at} resource)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${pair}" ${at} -1 file)
    if(EXISTS "${file}")
      get_filename_component(folder ${STAGE}/${resource} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(COPY_FILE ${file} ${STAGE}/${resource})
    elseif(kind STREQUAL "REQUIRED")
      message(FATAL_ERROR "${file} is missing")
    else()
      message(STATUS "Duz64Izu221.jar: ${file} is not built yet, so the jar leaves out ${resource}")
    endif()
  endforeach()
endforeach()
file(COPY_FILE ${CLASSES} ${OUTPUT}.part)
execute_process(COMMAND ${JAR} --update --file ${OUTPUT}.part -C ${STAGE} . COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${OUTPUT}.part ${OUTPUT})
