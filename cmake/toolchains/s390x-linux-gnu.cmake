# IBM Z, 64-bit and big-endian, with g++-s390x-linux-gnu and qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(PADMILL_CROSS_TRIPLE s390x-linux-gnu)
set(PADMILL_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
