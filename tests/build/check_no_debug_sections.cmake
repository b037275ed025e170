# Fails if EXE carries debug sections, read with the build's own objdump.
# Run with -DOBJDUMP=<the build's objdump> -DEXE=<path>.
execute_process(COMMAND ${OBJDUMP} -h ${EXE} OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -h ${EXE} failed: ${status}")
endif()
if(sections MATCHES "[ \t](\\.debug_[a-z_]+)")
  message(FATAL_ERROR "${EXE} carries debug section ${CMAKE_MATCH_1}")
endif()
