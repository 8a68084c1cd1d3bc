# Shared by the cross toolchain files: Debian's cross compiler for PADMILL_CROSS_TRIPLE, its libc
# under /usr/<triple>, and the test programs run through Debian's qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${PADMILL_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${PADMILL_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${PADMILL_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# OpenSSL's libcrypto for padmill-cli's checksums, unpacked by scripts/cross-sysroot. padmill-cli
# loads it with the first checksum, so the emulated programs find it through LD_LIBRARY_PATH.
get_filename_component(PADMILL_CROSS_SYSROOT
  ${CMAKE_CURRENT_LIST_DIR}/../../build/cross-sysroot/${PADMILL_CROSS_TRIPLE} ABSOLUTE)
set(PADMILL_CROSS_LIBRARIES ${PADMILL_CROSS_SYSROOT}/usr/lib/${PADMILL_CROSS_TRIPLE})
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/${PADMILL_CROSS_QEMU} -L /usr/${PADMILL_CROSS_TRIPLE}
  -E LD_LIBRARY_PATH=${PADMILL_CROSS_LIBRARIES})
set(OPENSSL_INCLUDE_DIR ${PADMILL_CROSS_SYSROOT}/usr/include CACHE PATH "")
set(OPENSSL_CRYPTO_LIBRARY ${PADMILL_CROSS_LIBRARIES}/libcrypto.so CACHE FILEPATH "")
