# Fails unless the version information of EXE names PRODUCT, COMPANY and VERSION in every
# field that carries them, read back with the build's own windres.
# Run with -DWINDRES=<windres> -DEXE=<path> -DPRODUCT=<name> -DCOMPANY=<text> -DVERSION=<a.b.c.d>.
execute_process(COMMAND ${WINDRES} -i ${EXE} -O rc OUTPUT_VARIABLE resources RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${WINDRES} -i ${EXE} -O rc failed: ${status}")
endif()
string(REPLACE "." ", " numbers "${VERSION}")
string(REPLACE "\"" "\"\"" company "${COMPANY}")
foreach(expected IN ITEMS
    "FILEVERSION ${numbers}\n"
    "PRODUCTVERSION ${numbers}\n"
    "VALUE \"CompanyName\", \"${company}\"\n"
    "VALUE \"ProductName\", \"${PRODUCT}\"\n"
    "VALUE \"OriginalFilename\", \"${PRODUCT}.exe\"\n"
    "VALUE \"FileVersion\", \"${VERSION}\"\n"
    "VALUE \"ProductVersion\", \"${VERSION}\"\n")
  string(FIND "${resources}" "${expected}" at)
  if(at EQUAL -1)
    string(STRIP "${expected}" expected)
    message(FATAL_ERROR "${EXE}: no ${expected} in its version information:\n${resources}")
  endif()
endforeach()
string(FIND "${resources}" "VALUE \"FileDescription\", \"${PRODUCT} " at)
if(at EQUAL -1)
  message(FATAL_ERROR "${EXE}: its file description does not name ${PRODUCT}")
endif()
message(STATUS "${EXE}: ${PRODUCT} ${VERSION} by ${COMPANY}")
