# Each Chinese and Japanese window drawn under an English locale and under the other language's
# locale against the one drawn under its own (CMakeLists.txt, test_languages_han_*): identical
# files, as Qt writes the same image to the same PNG bytes. Under en_US fontconfig would give Noto
# Sans CJK JP for Han characters, so the window names its language's face; under the other
# language's locale HarfBuzz would take that language's glyph forms from the face (Application
# shapes first under "C" against it).
foreach(run "zh_CN;zh_CN;en_US;ja_JP" "ja;ja_JP;en_US;zh_CN")
  list(GET run 0 language)
  list(GET run 1 own)
  list(SUBLIST run 2 -1 others)
  foreach(shot quelmar-${language} quelmar-${language}-warning)
    set(native ${SHOTS}/${language}/${own}/${shot}.png)
    foreach(other ${others})
      set(drawn ${SHOTS}/${language}/${other}/${shot}.png)
      foreach(file ${drawn} ${native})
        if(NOT EXISTS ${file})
          message(FATAL_ERROR "${file} is missing: its run of test_languages failed")
        endif()
      endforeach()
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${drawn} ${native} RESULT_VARIABLE differ)
      if(differ)
        message(FATAL_ERROR "${shot} under ${other} differs from ${shot} under ${own}: ${drawn} ${native}")
      endif()
    endforeach()
  endforeach()
endforeach()
