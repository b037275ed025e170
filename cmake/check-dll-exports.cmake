cmake_minimum_required(VERSION 3.25)
# Fails unless DLL is built for the word size of its build (FORMAT: pei-i386 or
# pei-x86-64) and exports exactly the names in EXPECTED, undecorated.
# Run with -DOBJDUMP=<the build's objdump> -DDLL=<path> -DFORMAT=<format> -DEXPECTED=<name,name,...>.
include(${CMAKE_CURRENT_LIST_DIR}/dll-checks.cmake)
string(REPLACE "," ";" expected "${EXPECTED}")
kf_dll_problem(${OBJDUMP} "${DLL}" ${FORMAT} "${expected}" problem EXACT)
if(problem)
  message(FATAL_ERROR "${DLL}: ${problem}")
endif()
message(STATUS "${DLL}: exports ${expected}")
