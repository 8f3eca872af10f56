# Cross build for 64-bit ARM Linux with Debian's cross toolchain
# (g++-aarch64-linux-gnu) and the arm64 libraries installed through multiarch
# (dpkg --add-architecture arm64; libspdlog-dev:arm64 and the others, see
# scripts/install-deps). The target's headers and libraries live in the host's
# own root, under the aarch64-linux-gnu multiarch directories, so there is no
# separate sysroot.
#
#   cmake -S . -B build-aarch64 \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
#   cmake --build build-aarch64 -j4
#   ctest --test-dir build-aarch64     # every test program runs under qemu-user
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LPSDK_TARGET_TRIPLE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${LPSDK_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LPSDK_TARGET_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${LPSDK_TARGET_TRIPLE})

# Libraries, headers and CMake package files of the target only; the programs
# the build runs (pkg-config, the shell) are the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config reads the target's .pc files, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${LPSDK_TARGET_TRIPLE}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Debian's zint library is not multiarch; scripts/install-deps unpacks the
# arm64 one here.
set(LPSDK_ZINT_ROOT /opt/lpsdk-deps/arm64 CACHE PATH "Folder holding the arm64 zint library (usr/lib)")

# CTest and gtest_discover_tests start every target program through the
# emulator. It is qemu-aarch64 started plainly: the program's own interpreter,
# /lib/ld-linux-aarch64.so.1, and its libraries are the multiarch ones of this
# root, so no -L prefix is needed. Two other forms fail with qemu-user 7.2:
#  - "qemu-aarch64 -L /usr/aarch64-linux-gnu prog" hangs as soon as the program
#    starts a thread;
#  - "qemu-aarch64 /lib/ld-linux-aarch64.so.1 prog" runs, but the emulated
#    /proc/self/exe then names the dynamic loader rather than the program.
find_program(LPSDK_QEMU_AARCH64 qemu-aarch64 qemu-aarch64-static)
if(LPSDK_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LPSDK_QEMU_AARCH64})
else()
  # Without the emulator the build still works; the test programs are listed
  # when CTest runs rather than after they are linked, and cannot run here.
  if(NOT CMAKE_IN_TRY_COMPILE)
    message(WARNING "qemu-aarch64 not found (Debian package qemu-user): "
                    "the aarch64 test programs build but cannot run on this machine")
  endif()
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
