# Compiler settings shared by every target of the tree.
option(KF_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

add_compile_options(-Wall -Wextra -Werror)

if(KF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# The folder of a layer's platform-specific sources: win32/ for the Windows builds, posix/
# for the native one.
if(WIN32)
  set(KF_PLATFORM_FOLDER win32)
else()
  set(KF_PLATFORM_FOLDER posix)
endif()

# A release program carries no debug sections, not even those of the mingw runtime.
if(WIN32)
  add_link_options($<$<CONFIG:Release>:-s>)
endif()
