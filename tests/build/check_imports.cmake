# Fails unless EXE imports every name in EXPECTED, read with the build's own objdump.
# Run with -DOBJDUMP=<the build's objdump> -DEXE=<path> -DEXPECTED=<name,name,...>.
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed: ${status}")
endif()
# Each imported name ends a "\t  2a0c8   123  Name" row of the import tables.
string(REPLACE "," ";" expected "${EXPECTED}")
foreach(name IN LISTS expected)
  if(NOT dump MATCHES "[ \t]${name}\r?\n")
    message(FATAL_ERROR "${EXE} does not import ${name}")
  endif()
endforeach()
message(STATUS "imports: ${expected}")
