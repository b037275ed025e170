# The tests of a Windows build run its programs under Wine of the build's own width:
# ctest reads this file before any test and so tells tests/e2e/lib/wine-env.sh which
# kind of prefix to make (win32 for the 32-bit product, win64 for the x86-64 twin).
if(NOT WIN32)
  return()
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(wine_arch win32)
else()
  set(wine_arch win64)
endif()
set(wine_arch_file ${CMAKE_BINARY_DIR}/wine-arch.cmake)
file(WRITE ${wine_arch_file} "set(ENV{WINE_ENV_ARCH} ${wine_arch})\n")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${wine_arch_file})
