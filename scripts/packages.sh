# The Debian packages the build, the tests and the demo need (sourced by ./run and ./test).
base_packages=(cmake g++ make pkg-config qt6-base-dev libsdl2-dev libgtest-dev libgmock-dev googletest
  libbenchmark-dev libxcb-randr0-dev libxcb-damage0-dev libxcb-xtest0-dev xvfb xauth xdotool x11-utils
  imagemagick clang-format fonts-dejavu-core fonts-wine locales valgrind python3 qt6ct
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus dbus-daemon dbus-x11)
# ./test windows and ./run windows; dpkg-dev and ninja-build build Qt for Windows from Debian's
# qt6-base source (scripts/build-qt-windows), zip packs the bundle.
windows_packages=(g++-mingw-w64-x86-64 wine64 dpkg-dev ninja-build zip)
fuzz_packages=(clang-14 libclang-rt-14-dev)
# ./test devices: the throw-away VM (QEMU, Debian's kernel with uinput, a busybox initramfs made
# with kmod's modprobe and cpio); with windows_packages for the DirectInput program under Wine.
devices_packages=(qemu-system-x86 linux-image-amd64 busybox-static kmod cpio)
# The peer program that bench/run measures the tool against.
bench_packages=(jstest-gtk)
