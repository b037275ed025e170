# Cross-compiles the x86-64 twin of the Windows programs with mingw-w64: the same sources,
# for hosts whose kernel cannot execute 32-bit code but runs 64-bit Wine.
set(KF_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
