# quelmar_gzip(FILE TARGET): FILE.gz beside FILE at build time, compressed at -9 with neither
# name nor time stored, so that it comes out the same on every build.
find_program(QUELMAR_GZIP gzip REQUIRED)
function(quelmar_gzip file target)
  add_custom_command(OUTPUT ${file}.gz
                     COMMAND ${QUELMAR_GZIP} -9 -n -k -f ${file}
                     DEPENDS ${file}
                     VERBATIM)
  add_custom_target(quelmar_${target} ALL DEPENDS ${file}.gz)
endfunction()
