# 64-bit Windows, with Debian's mingw-w64 (the posix thread model, for std::thread) and wine64 to
# run the test programs. Used for the core and padmill-cli, and to build Qt itself for Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PADMILL_CROSS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PADMILL_CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PADMILL_CROSS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PADMILL_CROSS_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${PADMILL_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
