# The arm64 Linux build (phones running a desktop Linux): Debian's cross
# compiler, the arm64 -dev packages through multiarch, and qemu to run the
# tests here.
#   cmake -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Tests run the arm64 binaries through qemu's user-mode emulator, with the
# arm64 loader of the multiarch libc6:arm64 (/lib/ld-linux-aarch64.so.1): the
# libraries the game needs are found there, libc among them. The cross
# compiler's own sysroot (/usr/aarch64-linux-gnu) carries a loader of another
# glibc build, and that loader with the multiarch libc spins for ever in the
# first pthread_create. -L / also keeps a machine's /etc/qemu-binfmt/aarch64
# (qemu's default prefix) out of it.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)
