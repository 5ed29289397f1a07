# The Windows downloads in the build's dist/ as a user installs them, under Wine on Xvfb: for the
# user alone and for all users (also as a user without administrator rights), an uninstall while
# Quelmar runs, an upgrade, the MSI, the zip; the installer in each of its languages.
# Included by tests/win32 where the build makes the downloads (QUELMAR_WINDOWS_DIST).

# The same downloads with a version older than any release, to upgrade from.
set(older_dist ${CMAKE_BINARY_DIR}/dist-older)
add_test(NAME windows_packages_older
         COMMAND bash ${CMAKE_SOURCE_DIR}/win32/installer/make_windows_packages.sh ${CMAKE_BINARY_DIR}
                 ${older_dist} 0.0.1)
# And with an installer that takes the way of a user without administrator rights, which Wine's
# user, always an administrator, cannot take otherwise.
set(as_user_dist ${CMAKE_BINARY_DIR}/dist-as-user)
add_test(NAME windows_packages_as_user_build
         COMMAND bash ${CMAKE_SOURCE_DIR}/win32/installer/make_windows_packages.sh --nsis-define PRETEND_USER
                 ${CMAKE_BINARY_DIR} ${as_user_dist})
set_tests_properties(windows_packages_older windows_packages_as_user_build PROPERTIES
                     FIXTURES_SETUP windows_variants)

foreach(scenario per_user all_users without_admin uninstall_running uninstall_asks uninstall_cancelled upgrade msi
                 portable_zip languages)
  add_test(NAME windows_packages_${scenario}
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/windows_packages.py ${QUELMAR_WINDOWS_DIST} ${older_dist}
                   ${as_user_dist} $<TARGET_FILE:window_probe> ${CMAKE_CURRENT_BINARY_DIR}/e2e/screenshots
                   ${scenario})
  # One prefix: no two of them install at once.
  set_tests_properties(windows_packages_${scenario} PROPERTIES
                       SKIP_RETURN_CODE 77 TIMEOUT 240 LABELS "e2e;display;wine;windows_packages"
                       FIXTURES_REQUIRED "wine;windows_variants" RESOURCE_LOCK wine_installs
                       ENVIRONMENT "${QUELMAR_WINE_ENVIRONMENT}")
endforeach()
# Thirteen languages, each its own start of the installer.
set_tests_properties(windows_packages_languages PROPERTIES TIMEOUT 600)
