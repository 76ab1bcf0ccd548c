# The Linux audio layer, its tests in the folders of what they test: the parsers, the rules, the
# sources, the pipeline, and its objects under the program's walk.
target_sources(jackreport_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/com/audio_objects_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parsers/card_list_parser_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parsers/codec_parser_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parsers/sink_properties_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/audio_pipeline_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules/alsa_drop_ins_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules/default_output_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules/default_sink_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules/endpoint_jacks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules/filter_sinks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules/kernel_pin_defaults_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules/pcm_chain_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules/pin_description_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sources/alsa_configuration_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sources/contained_run_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sources/file_readers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sources/jack_controls_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/standard_output_test.cpp
)
set(linux_layer ${PROJECT_SOURCE_DIR}/platform/linux)
target_link_libraries(jackreport_tests PRIVATE jackreport_linux_rules jackreport_linux_sources)
target_include_directories(jackreport_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}
  ${linux_layer}/com ${linux_layer}/pipeline)

# The layer's folders include only what they may.
add_test(NAME linux_layers
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_layers.sh ${linux_layer})

# The trees the tests run on, laid out before them: our own, and those of real machines, whose
# reports are read from the folder beside the project when the tests run (the project keeps no
# copy of them); without that folder, the tests of real machines are skipped.
set(JACKREPORT_REAL_MACHINES "${PROJECT_SOURCE_DIR}/../shared" CACHE PATH
  "The folder of real machines' reports (hda-codecs, modern-machines)")
set(fixture_trees ${CMAKE_CURRENT_BINARY_DIR}/fixture-trees)
target_compile_definitions(jackreport_tests PRIVATE
  JACKREPORT_FIXTURE_TREES="${fixture_trees}"
  JACKREPORT_ASOUND_FIXTURES="${fixture_trees}/asound")
add_test(NAME linux_fixture_trees
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/lay_out_fixtures.py ${CMAKE_CURRENT_LIST_DIR}/asound
          ${JACKREPORT_REAL_MACHINES} ${fixture_trees})
set_tests_properties(linux_fixture_trees PROPERTIES FIXTURES_SETUP fixture_trees)

# Whole runs against trees laid out as /proc/asound, in every build, the sanitizers' included.
if(CMAKE_CXX_FLAGS MATCHES "sanitize=[a-z,]*address")
  set(sanitizer asan)
endif()
add_test(NAME linux_report_on_private_proc
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_on_private_proc.sh
          $<TARGET_FILE:jackreport> ${fixture_trees}/asound ${sanitizer})
set_tests_properties(linux_report_on_private_proc PROPERTIES SKIP_RETURN_CODE 77
  FIXTURES_REQUIRED fixture_trees)
# The same, with real sound servers deciding the default output; they are started and stopped by
# the test, one at a time.
add_test(NAME linux_report_with_sound_server
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_with_sound_server.sh
          $<TARGET_FILE:jackreport> ${fixture_trees}/asound)
set_tests_properties(linux_report_with_sound_server PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL ON
  FIXTURES_REQUIRED fixture_trees)
# Another machine's alsa-info report turned into the program's report in one command, as root
# and as an ordinary user. Not in the sanitizers' build, whose run-time needs the real /proc.
if(NOT sanitizer)
  add_test(NAME linux_report_from_alsa_info
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_report_from_alsa_info.sh
            $<TARGET_FILE:jackreport> ${JACKREPORT_REAL_MACHINES})
  set_tests_properties(linux_report_from_alsa_info PROPERTIES SKIP_RETURN_CODE 77)
endif()
# The same on a real kernel: a virtual machine of the test's own boots the installed kernel with
# emulated sound cards and runs the program, and the sound servers, on what its drivers write;
# print_jack_controls shows what the program reads of the kernel's jack controls there.
# Not in the sanitizers' build: the guest's minute and a half is spent once.
add_executable(print_jack_controls ${CMAKE_CURRENT_LIST_DIR}/print_jack_controls.cpp)
target_link_libraries(print_jack_controls PRIVATE jackreport_linux_sources jackreport_warnings)
if(NOT sanitizer)
  add_test(NAME linux_report_on_real_kernel
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_on_real_kernel.sh $<TARGET_FILE:jackreport>
            $<TARGET_FILE:print_jack_controls>)
  # Alone: beside the rest of the suite, software emulation ran slow enough to miss its waits.
  set_tests_properties(linux_report_on_real_kernel PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1200
    RUN_SERIAL ON)
endif()
# Sound-server answers no real server gives (hostile ports, an older library), from a stand-in
# for libpulse that the program loads in its place.
add_library(fake_libpulse SHARED ${CMAKE_CURRENT_LIST_DIR}/fake_libpulse.cpp)
target_include_directories(fake_libpulse PRIVATE ${JACKREPORT_PULSE_INCLUDE_DIR})
target_link_libraries(fake_libpulse PRIVATE jackreport_warnings)
set_target_properties(fake_libpulse PROPERTIES OUTPUT_NAME pulse SOVERSION 0
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fake-libpulse)
add_test(NAME linux_report_with_fake_libpulse
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_with_fake_libpulse.sh
          $<TARGET_FILE:jackreport> $<TARGET_FILE_DIR:fake_libpulse> ${fixture_trees}/machines)
set_tests_properties(linux_report_with_fake_libpulse PROPERTIES SKIP_RETURN_CODE 77
  FIXTURES_REQUIRED fixture_trees)
# ALSA's own configuration deciding the default card without a server, from a private home;
# beside it, an alsa-lib that ends the run as it loads, to show when it is loaded at all.
add_library(marking_libasound SHARED ${CMAKE_CURRENT_LIST_DIR}/marking_library.cpp)
target_link_libraries(marking_libasound PRIVATE jackreport_warnings)
set_target_properties(marking_libasound PROPERTIES OUTPUT_NAME asound SOVERSION 2
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/marking-libasound)
add_test(NAME linux_report_with_alsa_configuration
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_with_alsa_configuration.sh
          $<TARGET_FILE:jackreport> ${fixture_trees}/machines
          $<TARGET_FILE_DIR:marking_libasound>)
set_tests_properties(linux_report_with_alsa_configuration PROPERTIES SKIP_RETURN_CODE 77
  FIXTURES_REQUIRED fixture_trees)
