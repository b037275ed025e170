# Every test has a time limit of its own, a few times its usual length, so a test that
# hangs ends in seconds and not at CTest's default of 1,500.

# The GoogleTest cases of an executable, one CTest test each, with the default limit;
# the cases listed in tests/unit/long_test_limits.cmake get their own.
function(kf_discover_gtests target)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${ARGN} PROPERTIES TIMEOUT 10)
  set(limits ${CMAKE_CURRENT_BINARY_DIR}/${target}_long_test_limits.cmake)
  file(WRITE ${limits}
    "set(kf_tests_of_directory \"\${${target}_TESTS}\")\n"
    "include(${PROJECT_SOURCE_DIR}/tests/unit/long_test_limits.cmake)\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${limits})
endfunction()

# The tests added so far in this directory that have no limit yet get `seconds`.
function(kf_limit_tests_of_directory seconds)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT limit)
    if(NOT limit)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
    endif()
  endforeach()
endfunction()
