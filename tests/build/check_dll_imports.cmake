# Fails unless every DLL that EXE imports is one the system always takes from its own
# directory, read with the build's own objdump: the loader binds these before the program's
# first step, so one found by name in the program's folder would run with its rights. Any
# other DLL is loaded at run time by its full path in the system directory.
# Run with -DOBJDUMP=<the build's objdump> -DEXE=<path>.

# The system's known DLLs (the KnownDLLs list of the session manager) that Windows 7, 8, 8.1,
# 10 and 11 all have: the loader maps each from the system directory, whatever lies
# beside the program. Lower case; the import tables name them in any case.
set(known_dlls
  advapi32 clbcatq comdlg32 gdi32 imagehlp imm32 kernel32 msctf msvcrt normaliz nsi ole32
  oleaut32 psapi rpcrt4 sechost setupapi shell32 shlwapi user32 wldap32 ws2_32)
# Not a known DLL, and taken from the side-by-side store instead: the manifest's dependency on
# the version 6 Common Controls sends the loader there before any folder is searched (and a
# program with a manifest ignores a .local redirection).
file(STRINGS ${EXE} common_controls REGEX "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"")
if(common_controls)
  list(APPEND known_dlls comctl32)
endif()

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed: ${status}")
endif()
if(NOT dump MATCHES "DLL Name: ")
  message(FATAL_ERROR "${EXE}: no import table read from:\n${dump}")
endif()

# The delay-import table (directory entry d) names its DLLs in a form objdump does not list;
# the programs delay-load nothing, so any entry there is refused.
if(NOT dump MATCHES "Entry d 0+ 0+ Delay Import Directory")
  string(REGEX MATCH "Entry d [^\n]*" entry "${dump}")
  message(FATAL_ERROR "${EXE} has a delay-import table (${entry}): the programs delay-load nothing")
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" rows "${dump}")
set(refused)
set(imported)
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^DLL Name: (.+)\\.[dD][lL][lL]$" "\\1" name "${row}")
  string(TOLOWER "${name}" name)
  list(APPEND imported ${name})
  list(FIND known_dlls "${name}" at)
  if(at EQUAL -1)
    list(APPEND refused "${row}")
  endif()
endforeach()
if(refused)
  list(JOIN refused ", " refused)
  message(FATAL_ERROR "${EXE} imports a DLL the system would look for in the program's folder: ${refused}")
endif()
message(STATUS "imports only known DLLs: ${imported}")
