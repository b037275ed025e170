# Fails unless the kit version check refuses VERSION: it must end with an error, and its
# error must be EXPECTED, word for word (CMake wraps a long message at any space, so runs
# of blanks and line ends count as one blank). A check that only warned ends with 0 and
# fails here, whatever it printed.
# Run with -DCHECK=<check-kit-version.cmake> -DVERSION=<value> -DEXPECTED=<message>.
execute_process(COMMAND ${CMAKE_COMMAND} -DKF_KIT_VERSION=${VERSION} -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
if(status EQUAL 0)
  message(FATAL_ERROR "the kit version check accepted ${VERSION}: ${errors}")
endif()
string(FIND "${errors}" "CMake Error" error_at)
string(FIND "${errors}" "${EXPECTED}" expected_at)
if(error_at EQUAL -1 OR expected_at EQUAL -1)
  message(FATAL_ERROR "the kit version check refused ${VERSION} without the error '${EXPECTED}':\n${errors}")
endif()
message(STATUS "refused ${VERSION}: ${EXPECTED}")
