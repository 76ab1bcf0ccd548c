# Tests of the Windows program itself: the executable's headers, and whole runs under Wine.
set(wine_run ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh)
set(wine_state ${CMAKE_BINARY_DIR}/wine)

# Wine sets up its prefix on first start; done once, before the tests that share it.
add_test(NAME wine_prefix COMMAND ${wine_run} ${wine_state} wineboot --init)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix)

find_program(JACKREPORT_OBJDUMP NAMES i686-w64-mingw32-objdump REQUIRED)
add_test(NAME windows_executable
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_executable.sh
          ${JACKREPORT_OBJDUMP} $<TARGET_FILE:jackreport>)

add_test(NAME windows_report_under_wine
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_under_wine.sh
          ${wine_run} ${wine_state} $<TARGET_FILE:jackreport>)

set_tests_properties(unit_tests windows_report_under_wine PROPERTIES
  FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_prefix)
