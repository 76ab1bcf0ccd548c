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

# The same runs on a machine whose own ALSA configuration is broken: they must not notice.
add_test(NAME windows_report_under_wine_beside_broken_alsa_hook
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_under_wine_beside_broken_alsa_hook.sh
          ${wine_run} ${wine_state} $<TARGET_FILE:jackreport>)
set_tests_properties(windows_report_under_wine_beside_broken_alsa_hook PROPERTIES
  SKIP_RETURN_CODE 77)

set_tests_properties(unit_tests windows_report_under_wine
  windows_report_under_wine_beside_broken_alsa_hook PROPERTIES
  FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_prefix)

# The shipped program's whole run through Wine's real class activation, to the test doubles of a
# test-only COM server (test_audio_server.cpp) registered in a prefix of its own.
add_library(jackreport_test_audio_server MODULE
  ${CMAKE_CURRENT_LIST_DIR}/test_audio_server.cpp ${CMAKE_CURRENT_LIST_DIR}/test_audio_server.def)
set_target_properties(jackreport_test_audio_server PROPERTIES PREFIX "")
target_include_directories(jackreport_test_audio_server PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(jackreport_test_audio_server PRIVATE
  jackreport_platform jackreport_warnings GTest::gtest uuid)
target_link_options(jackreport_test_audio_server PRIVATE -Wl,--enable-stdcall-fixup)

add_test(NAME windows_report_with_test_audio_server
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_with_test_audio_server.sh
          ${wine_run} ${CMAKE_BINARY_DIR}/wine-test-audio-server ${JACKREPORT_WIN32_ZIP}
          $<TARGET_FILE:jackreport_test_audio_server> ${CMAKE_RC_COMPILER} ${PROJECT_VERSION})
set_tests_properties(windows_report_with_test_audio_server PROPERTIES TIMEOUT 600)
