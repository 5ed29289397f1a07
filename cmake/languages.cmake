# The list of languages: po/LINGUAS ('#' starts a comment, codes apart by blanks) read here alone,
# written one code a line, in its order; every script and test reads that file.
#   include(languages.cmake) + quelmar_write_languages(LINGUAS OUTPUT)   in the build
#   cmake -DLINGUAS=po/LINGUAS -DOUTPUT=languages.txt -P cmake/languages.cmake   without one
function(quelmar_write_languages linguas_file output)
  file(STRINGS ${linguas_file} linguas)
  set(languages "")
  foreach(line IN LISTS linguas)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX MATCHALL "[^ \t]+" codes "${line}")
    foreach(code IN LISTS codes)
      string(APPEND languages "${code}\n")
    endforeach()
  endforeach()
  # Rewritten only when it changes, so that nothing that reads it runs again for nothing.
  file(CONFIGURE OUTPUT ${output} CONTENT "${languages}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED LINGUAS AND DEFINED OUTPUT)
  quelmar_write_languages(${LINGUAS} ${OUTPUT})
endif()
