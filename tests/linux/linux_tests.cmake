# The Linux audio layer: its parser, rules and files, and its objects under the program's walk.
target_sources(jackreport_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/alsa_audio_objects_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/asound_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/codec_parser_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jack_rules_test.cpp
)
target_include_directories(jackreport_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/linux)
target_compile_definitions(jackreport_tests PRIVATE
  JACKREPORT_ASOUND_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/asound")

# Whole runs against trees laid out as /proc/asound, in every build, the sanitizers' included.
if(CMAKE_CXX_FLAGS MATCHES "sanitize=[a-z,]*address")
  set(sanitizer asan)
endif()
add_test(NAME linux_report_on_private_proc
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_on_private_proc.sh
          $<TARGET_FILE:jackreport> ${CMAKE_CURRENT_LIST_DIR}/asound ${sanitizer})
set_tests_properties(linux_report_on_private_proc PROPERTIES SKIP_RETURN_CODE 77)
# The same, with real sound servers deciding the default output; they are started and stopped by
# the test, one at a time.
add_test(NAME linux_report_with_sound_server
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_with_sound_server.sh
          $<TARGET_FILE:jackreport> ${CMAKE_CURRENT_LIST_DIR}/asound)
set_tests_properties(linux_report_with_sound_server PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL ON)
# Another machine's alsa-info report turned into the program's report in one command, as root
# and as an ordinary user. Not in the sanitizers' build, whose run-time needs the real /proc.
if(NOT sanitizer)
  add_test(NAME linux_report_from_alsa_info
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_report_from_alsa_info.sh
            $<TARGET_FILE:jackreport> ${CMAKE_CURRENT_LIST_DIR}/alsa-info)
  set_tests_properties(linux_report_from_alsa_info PROPERTIES SKIP_RETURN_CODE 77)
endif()
# The same on a real kernel: a virtual machine of the test's own boots the installed kernel with
# emulated sound cards and runs the program, and the sound servers, on what its drivers write.
# Not in the sanitizers' build: the guest's minute and a half is spent once.
if(NOT sanitizer)
  add_test(NAME linux_report_on_real_kernel
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_on_real_kernel.sh $<TARGET_FILE:jackreport>)
  set_tests_properties(linux_report_on_real_kernel PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1200)
endif()
