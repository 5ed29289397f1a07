# The Chinese window drawn under an English locale against the one drawn under a Chinese locale
# (CMakeLists.txt, test_languages_han_*): identical files, as Qt writes the same image to the same
# PNG bytes. Without the window's own face for Han characters, fontconfig gives Noto Sans CJK JP
# under en_US, and the window draws Chinese in Japanese forms.
# Japanese is drawn with Noto Sans CJK JP under either locale (the same glyphs), but its pixels
# are not compared: fontconfig's default language (FC_LANG, else the locale's) moves some of its
# glyphs by a fraction of a pixel, and FC_LANG=ja under en_US draws it exactly as under ja_JP.
foreach(shot quelmar-zh_CN quelmar-zh_CN-warning)
  set(english ${SHOTS}/en_US/${shot}.png)
  set(chinese ${SHOTS}/zh_CN/${shot}.png)
  foreach(file ${english} ${chinese})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing: its run of test_languages failed")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${english} ${chinese} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${shot} under en_US differs from ${shot} under zh_CN: ${english} ${chinese}")
  endif()
endforeach()
