# 64-bit ARM (little-endian), with g++-aarch64-linux-gnu and qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PADMILL_CROSS_TRIPLE aarch64-linux-gnu)
set(PADMILL_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
