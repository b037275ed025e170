# What the mingw-w64 cross builds share; the toolchain file of each width sets
# KF_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR and includes this file.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${KF_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KF_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${KF_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KF_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# No runtime DLLs to carry beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
