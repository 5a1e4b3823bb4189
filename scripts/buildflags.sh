# Sourced by scripts/test.sh and scripts/package.sh from the checkout's top folder: the one set
# of compiler flags that the test build and the package's build share. Debian's own flags
# (dpkg-buildflags, with every hardening option) and NDEBUG, warnings as errors, the program
# installed under /usr. Because the flags are the same, the package's build (a tree of its own,
# without tests) takes every object it shares with the test build from ccache instead of
# compiling the program a second time; CCACHE_BASEDIR and CCACHE_NOHASHDIR let the two trees'
# objects count as the same.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
belvira_cmake_flags=(
  -G Ninja -DCMAKE_BUILD_TYPE=None -DBELVIRA_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -DNDEBUG"
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS) -DNDEBUG"
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
)
if command -v ccache >/dev/null; then
  belvira_cmake_flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
