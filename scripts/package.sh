#!/usr/bin/env bash
# Builds the Debian package dist/belvira_<version>_<arch>.deb from this checkout: installs
# what the build needs, builds the program alone (no tests, no benchmarks) in build-package/
# with the test build's flags (scripts/buildflags.sh: Debian's, hardening included), and packs
# it with CPack, whose dpkg-shlibdeps finds the libraries it depends on. Prints the package's path last.
#   --version V   package (and show in the program) version V instead of the project's
#                 VERSION (a test build, say, that must not pass for a release).
# BELVIRA_PACKAGE_MAINTAINER="Name <address>" in the environment names the maintainer.
set -euo pipefail
cd "$(dirname "$0")/.."

version=""
while [ $# -gt 0 ]; do
  case "$1" in
    --version) version="$2"; shift 2 ;;
    *) echo "package.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

bash scripts/apt-install.sh \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev \
  libsimpleini-dev libsqlite3-dev libcurl4-openssl-dev libzint-dev \
  dpkg-dev file

build="build-package"
extra=()
[ -n "${BELVIRA_PACKAGE_MAINTAINER:-}" ] \
  && extra+=(-DBELVIRA_PACKAGE_MAINTAINER="$BELVIRA_PACKAGE_MAINTAINER")
source scripts/buildflags.sh
cmake -S . -B "$build" "${belvira_cmake_flags[@]}" \
  -DBELVIRA_TESTS=OFF -DBELVIRA_BENCH=OFF -DBELVIRA_PACKAGE=ON -DBELVIRA_VERSION="$version" \
  "${extra[@]}" >/dev/null
cmake --build "$build"

# cpack keeps its staging folder in the build tree; only the package goes to dist/.
rm -f "$build"/belvira_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
mkdir -p dist
deb=$(ls "$build"/belvira_*.deb)
mv "$deb" dist/
echo "dist/$(basename "$deb")"
