# Read by ctest (see voran_add_suite_tests in CMakeLists.txt): one ctest entry
# per GoogleTest suite of a test binary, all of the suite's tests in one run
# of the binary. Starting an instrumented binary costs more than most of its
# tests, so a test per process would spend most of `make sanitize` starting.
# Set before inclusion: voran_binary, voran_exclude (a regex of suites left
# to other entries), voran_environment (a list of VAR=value), voran_cmake.
if(NOT EXISTS "${voran_binary}")
  get_filename_component(name "${voran_binary}" NAME)
  add_test("${name}_NOT_BUILT" "${name}_NOT_BUILT")
  return()
endif()
execute_process(COMMAND "${voran_cmake}" -E env ${voran_environment}
                        "${voran_binary}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${voran_binary} failed (${status}):\n${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line is its name and a dot, a typed suite's with a comment after.
  if(NOT line MATCHES "^([^ #]+)\\.( +#.*)?$")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  if(NOT voran_exclude STREQUAL "" AND suite MATCHES "${voran_exclude}")
    continue()
  endif()
  add_test("${suite}" "${voran_binary}" "--gtest_filter=${suite}.*")
  set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${voran_environment}")
endforeach()
